/*
 * Turns the measured cells into two outputs: a tab-separated row for each cell, written while the
 * benchmark runs, and a text summary of them all at the end. The summary groups cells by
 * statement, settings and actor into series ordered by size, then derives cost lines and a growth
 * class from each series. The series hold pointers into the caller's vector of cells, so that
 * vector must stay unchanged while the summary is printed.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "cells.h"

namespace velkin::bench {

// The column order here must match the order in which writeCell streams its values.
void writeHeader(std::ostream& out) {
  out << "statement\tkind\tsize\tsettings\tactor\tplan_ms\texecute_ms\tjit_functions\trows\tstatus\tseq_scans\n";
}

namespace {

std::string ms(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

}  // namespace

void writeCell(std::ostream& out, const Cell& c) {
  out << c.statement << '\t' << c.kind << '\t' << c.size << '\t' << c.settings << '\t' << c.actor << '\t'
      << (c.ok() ? ms(c.planMs) : "") << '\t' << (c.ok() ? ms(c.executeMs) : "") << '\t'
      << (c.ok() ? std::to_string(c.jitFunctions) : "") << '\t' << (c.ok() ? std::to_string(c.rows) : "") << '\t' << c.status << '\t'
      << c.seqScans << '\n';
}

namespace {

// One statement as one persona with one setting, across the sizes.
struct Series {
  // Ordered by size, so begin() is the smallest measured size and rbegin() the largest.
  std::map<long, const Cell*> bySize;
};

// How the cost grows from the smallest size to the largest: its exponent against the data, compared
// with that of the rows returned.
std::string growth(const Series& s) {
  if (s.bySize.size() < 2) return "n/a";
  const Cell* a = s.bySize.begin()->second;
  const Cell* b = s.bySize.rbegin()->second;
  // The largest size is judged first, so a series over the limit there counts as worse even if its
  // smallest size has no times either.
  if (!b->ok()) return b->status.rfind("over", 0) == 0 ? "worse (over the limit)" : "n/a";
  if (!a->ok()) return "n/a";
  double ta = a->planMs + a->executeMs, tb = b->planMs + b->executeMs;
  // Below 1 ms in total the ratio would mostly show timer noise; past this line tb is at least 1,
  // so its logarithm is defined.
  if (tb < 1.0) return "flat";
  double span = std::log(double(b->size) / double(a->size));
  // The slope on a log-log scale: 0.5 ms at 1000 and 50 ms at 100000 give ln 100 / ln 100 = 1. The
  // floor of 0.05 ms keeps a zero or tiny start from inflating it.
  double e = std::log(tb / std::max(ta, 0.05)) / span;
  double er = std::log(double(std::max(b->rows, 1L)) / double(std::max(a->rows, 1L))) / span;
  if (e < 0.2) return "flat";
  // With e = 1, rows going from 10 to 1000 over the same sizes give er = 1 and this class; rows
  // staying at 50 give er = 0 and fall through to the next.
  if (er > 0.1 && e <= er + 0.2) return "linear in the page";
  if (e <= 1.2) return "linear in the data";
  return "worse";
}

std::string costs(const Series& s) {
  std::string out;
  for (auto [size, c] : s.bySize) {
    if (!out.empty()) out += " -> ";
    out += c->ok() ? ms(c->planMs) + "+" + ms(c->executeMs) + " (" + std::to_string(c->rows) + ")" : "over";
  }
  return out;
}

}  // namespace

void printSummary(std::ostream& out, const std::vector<Cell>& cells, double targetMs) {
  if (cells.empty()) return;
  long largest = 0;
  for (const Cell& c : cells) largest = std::max(largest, c.size);
  using Key = std::tuple<std::string, std::string, std::string>;  // statement, settings, actor
  std::map<Key, Series> series;
  // A second cell with the same key and size would replace the first.
  for (const Cell& c : cells) series[{c.statement, c.settings, c.actor}].bySize[c.size] = &c;

  for (std::string settings : {"jit=off", "jit=on"}) {
    std::vector<std::pair<double, const Key*>> slow;
    for (const auto& [k, s] : series) {
      if (std::get<1>(k) != settings) continue;
      auto top = s.bySize.rbegin()->second;
      if (top->kind != "statement") continue;
      // A cell without times sorts ahead of every measured one.
      double t = top->ok() ? top->planMs + top->executeMs : 1e12;
      // Map nodes don't move, so the key pointers stay valid; the lookup below finds existing keys
      // and inserts nothing.
      slow.push_back({t, &k});
    }
    std::sort(slow.begin(), slow.end(), [](auto& x, auto& y) { return x.first > y.first; });
    out << "\nSlowest statements at " << largest << " tasks, " << settings
        << " (plan+execute ms (rows) at each size, and how it grows):\n";
    for (size_t i = 0; i < slow.size() && i < 20; ++i) {
      const Series& s = series[*slow[i].second];
      out << "  " << std::get<0>(*slow[i].second) << " as " << std::get<2>(*slow[i].second) << ": " << costs(s)
          << "; " << growth(s) << '\n';
    }
  }

  // Each statement's growth with jit=off: the worst over its personas.
  static const std::vector<std::string> order = {"flat", "linear in the page", "linear in the data", "worse",
                                                 "worse (over the limit)", "n/a"};
  std::map<std::string, std::string> worst, kinds;
  for (const auto& [k, s] : series) {
    if (std::get<1>(k) != "jit=off") continue;
    kinds[std::get<0>(k)] = s.bySize.begin()->second->kind;
    std::string g = growth(s);
    auto& w = worst[std::get<0>(k)];
    auto rank = [&](const std::string& x) { return std::find(order.begin(), order.end(), x) - order.begin(); };
    // "n/a" ranks last in the order, so it needs its own tests: it never replaces a known class,
    // and any class replaces it. "flat" then "n/a" stays "flat"; "n/a" then "flat" becomes "flat".
    if (w.empty() || (rank(g) > rank(w) && g != "n/a") || w == "n/a") w = g;
  }
  // Statements, then the other values: those are run wrapped over a whole table, so they grow with it.
  for (bool statements : {true, false}) {
    std::map<std::string, std::vector<std::string>> byClass;
    for (const auto& [st, g] : worst)
      if ((kinds[st] == "statement") == statements) byClass[g].push_back(st);
    out << "\nGrowth from the smallest size to the largest, jit=off, worst over the personas, "
        << (statements ? "statements" : "other values (wrapped over a whole table)") << ":\n";
    for (const auto& g : order) {
      auto it = byClass.find(g);
      if (it == byClass.end()) continue;
      out << "  " << g << ": " << it->second.size();
      // Flat statements are only counted; the other classes list their names.
      if (g != "flat") {
        out << ":";
        for (const auto& st : it->second) out << "\n    " << st;
      }
      out << '\n';
    }
  }

  out << "\nStatements over " << targetMs << " ms (plan or execute) at " << largest << " tasks, jit=off:\n";
  for (const Cell& c : cells) {
    if (c.size != largest || c.settings != "jit=off" || c.kind != "statement") continue;
    // One slow half is enough to be listed: plan 25 ms with execute 1 ms passes a target of 20.
    if (c.ok() && c.planMs < targetMs && c.executeMs < targetMs) continue;
    if (c.status.rfind("error", 0) == 0) continue;
    out << "  " << c.statement << " as " << c.actor << ": "
        << (c.ok() ? "plan " + ms(c.planMs) + " ms, execute " + ms(c.executeMs) + " ms, " + std::to_string(c.rows) + " rows"
                   : c.status)
        << (c.seqScans.empty() ? "" : "; reads whole: " + c.seqScans) << '\n';
  }

  std::map<std::string, int> overs, errors;
  for (const Cell& c : cells) {
    // The prefix also matches cells skipped because a smaller size or another persona went over.
    if (c.status.rfind("over", 0) == 0) ++overs[c.settings];
    if (c.status.rfind("error", 0) == 0) ++errors[c.settings];
  }
  out << "\nCells over the limit: jit=off " << overs["jit=off"] << ", jit=on " << overs["jit=on"]
      << "; cells that failed: jit=off " << errors["jit=off"] << ", jit=on " << errors["jit=on"] << '\n';
}

}  // namespace velkin::bench
