// The store's statements at scale: fills the schema fixture at a few sizes of one busy workspace and
// measures, for every statement value of the registry, plan and execution time (the median of several
// runs, each rolled back) with jit on and off, as a member, a viewer and an outsider where the
// statement takes a person. Writes a table and the EXPLAIN output at the largest size, prints a summary.
//   store_bench [--host DIR] [--out FILE] [--plans FILE] [--sizes 1000,10000,100000] [--runs N]
//               [--limit-ms MS] [--jit-personas member|all] [--only TEXT]
// With jit on, statements that take a person run as the member only, unless asked for all.
// DIR is the cluster's socket folder (default: $VELKIN_TEST_PGHOST).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "cells.h"
#include "database.h"
#include "parameters.h"
#include "startup/startup.h"
#include "store/registry/registry.h"

namespace velkin::bench {
namespace {

struct Options {
  std::string host;
  std::string out = "bench-store.tsv";
  std::string plans = "bench-store-plans.txt";
  std::vector<long> sizes = {1000, 10000, 100000};
  int runs = 3;
  int limitMs = 500;
  bool jitEveryPersona = false;
  std::string only;
};

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The number after the label in EXPLAIN's text ("Planning Time: 0.12 ms"), 0 when absent.
double after(const std::string& plan, const std::string& label) {
  size_t at = plan.find(label);
  if (at == std::string::npos) return 0;
  return std::strtod(plan.c_str() + at + label.size(), nullptr);
}

// Big tables read whole, by the plan's Seq Scan lines.
std::string seqScans(const std::string& plan, const std::set<std::string>& big) {
  std::set<std::string> seen;
  const std::string mark = "Seq Scan on ";
  for (size_t at = plan.find(mark); at != std::string::npos; at = plan.find(mark, at + 1)) {
    size_t from = at + mark.size();
    size_t end = plan.find_first_of(" \n", from);
    std::string table = plan.substr(from, end - from);
    if (big.count(table)) seen.insert(table);
  }
  std::string out;
  for (const auto& t : seen) out += (out.empty() ? "" : ",") + t;
  return out;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void fill(Database& db, long size) {
  db.must("DROP SCHEMA IF EXISTS public CASCADE; CREATE SCHEMA public");
  db.must(fileText(std::string(VELKIN_SOURCE_DIR) + "/tests/store/schema.sql"));
  db.must(replaceAll(fileText(std::string(VELKIN_SOURCE_DIR) + "/bench/store/fill.sql"), "{N}", std::to_string(size)));
  db.must("VACUUM ANALYZE");
}

std::set<std::string> bigTables(Database& db) {
  std::set<std::string> out;
  for (const auto& row : db.must("SELECT relname FROM pg_class WHERE relkind='r' AND "
                                 "relnamespace='public'::regnamespace AND reltuples>=1000").rows)
    out.insert(row[0]);
  return out;
}

struct Run {
  std::string status = "ok";
  double planMs = 0, executeMs = 0;
  long rows = 0, jitFunctions = 0;
  std::string plan;
};

Run runOnce(Database& db, const std::string& name, const std::string& args, int limitMs) {
  Run run;
  std::string call = "BEGIN; SET LOCAL statement_timeout=" + std::to_string(limitMs) +
                     "; EXPLAIN (ANALYZE, TIMING OFF) EXECUTE " + name + (args.empty() ? "" : "(" + args + ")");
  // The server's own timeout ends most runs; a JIT compilation it cannot stop is given up a little later.
  Outcome o = db.execWithin(call, limitMs + 300);
  db.exec("ROLLBACK");
  if (!o.ok) {
    if (o.state == "57014") {
      run.status = "over " + std::to_string(limitMs) + " ms";
    } else {
      std::string m = o.message.substr(0, o.message.find('\n'));
      run.status = "error: " + m;
    }
    return run;
  }
  for (const auto& row : o.rows) run.plan += row[0] + "\n";
  run.planMs = after(run.plan, "Planning Time: ");
  run.executeMs = after(run.plan, "Execution Time: ");
  size_t jit = run.plan.find("JIT:");
  if (jit != std::string::npos) run.jitFunctions = static_cast<long>(after(run.plan.substr(jit), "Functions: "));
  run.rows = static_cast<long>(after(run.plan, "actual rows="));
  return run;
}

// The median of up to opt.runs runs, each rolled back; runs stop early once the cell has taken 300 ms.
// A text that the statement casts fails on '' (22P02): the runs then bind NULL for such texts.
void measure(Database& db, const Options& opt, const std::string& name, const std::vector<Role>& roles,
             const std::vector<std::string>& types, int person, Cell& c) {
  std::vector<double> planMs, executeMs;
  bool nullTexts = false;
  double spent = 0;
  for (int r = 0; r < opt.runs && spent < 300; ++r) {
    Run run = runOnce(db, name, arguments(roles, types, person, nullTexts), opt.limitMs);
    if (run.status.find("invalid input syntax") != std::string::npos && !nullTexts && r == 0) {
      nullTexts = true;
      run = runOnce(db, name, arguments(roles, types, person, nullTexts), opt.limitMs);
    }
    c.status = run.status;
    if (!c.ok()) break;
    planMs.push_back(run.planMs);
    executeMs.push_back(run.executeMs);
    spent += run.planMs + run.executeMs;
    c.rows = run.rows;
    c.jitFunctions = run.jitFunctions;
    if (r == 0) c.plan = run.plan;
  }
  c.planMs = median(planMs);
  c.executeMs = median(executeMs);
}

std::string label(const store::CatalogueValue& v) { return v.key ? v.name + "[" + *v.key + "]" : v.name; }

int main(const Options& opt) {
  store::keepCatalogueValues();
  startup::buildCatalogues();
  std::vector<const store::CatalogueValue*> values;
  for (const auto& v : store::catalogueValues())
    if (store::checkingSQL(v) && (opt.only.empty() || label(v).find(opt.only) != std::string::npos))
      values.push_back(&v);

  Database db(opt.host);
  db.keep("SET client_min_messages=warning");
  db.keep("SET plan_cache_mode=force_custom_plan");
  std::ofstream table(opt.out), plans(opt.plans);
  if (!table || !plans) throw std::runtime_error("cannot write " + opt.out + " or " + opt.plans);
  writeHeader(table);
  std::vector<Cell> cells;
  std::set<std::pair<std::string, std::string>> over;  // statement, settings over the limit at a smaller size
  auto began = std::chrono::steady_clock::now();
  for (long size : opt.sizes) {
    auto filling = std::chrono::steady_clock::now();
    fill(db, size);
    std::set<std::string> big = bigTables(db);
    std::fprintf(stderr, "%ld tasks: filled in %.1f s\n", size,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - filling).count());
    bool largest = size == opt.sizes.back();
    for (size_t i = 0; i < values.size(); ++i) {
      const store::CatalogueValue& v = *values[i];
      std::string name = "b" + std::to_string(i);
      std::string sql = *store::checkingSQL(v);
      std::string prepare = "PREPARE " + name + " AS " + sql;
      Outcome prepared = db.exec(prepare);
      if (prepared.ok) db.keep("DEALLOCATE ALL; " + prepare);
      std::vector<std::string> types;
      if (prepared.ok)
        for (const auto& row : db.must("SELECT t::text FROM pg_prepared_statements, unnest(parameter_types) WITH "
                                       "ORDINALITY u(t, o) WHERE name='" + name + "' ORDER BY o").rows)
          types.push_back(row[0]);
      std::vector<Role> roles = parameterRoles(sql, static_cast<int>(types.size()));
      std::vector<std::pair<std::string, int>> actors;
      if (takesActor(roles))
        for (const Persona& p : personas()) actors.push_back({p.name, p.person});
      else
        actors.push_back({"-", personas().front().person});
      for (std::string settings : {"jit=off", "jit=on"}) {
        db.forget("SET jit=off");
        db.forget("SET jit=on");
        db.keep("SET " + settings);
        std::string overAs;  // the persona a run went over the limit as
        for (const auto& [actor, person] : actors) {
          if (settings == "jit=on" && !opt.jitEveryPersona && actor != actors.front().first) continue;
          Cell c{label(v), std::string(store::kindName(v.kind)), size, settings, actor};
          if (!prepared.ok) {
            c.status = "error: PREPARE: " + prepared.message.substr(0, prepared.message.find('\n'));
          } else if (over.count({c.statement, settings})) {
            c.status = "over " + std::to_string(opt.limitMs) + " ms at a smaller size";
          } else if (!overAs.empty()) {
            c.status = "over " + std::to_string(opt.limitMs) + " ms as " + overAs;
          } else {
            measure(db, opt, name, roles, types, person, c);
            c.seqScans = seqScans(c.plan, big);
            if (c.status.rfind("over", 0) == 0) {
              over.insert({c.statement, settings});
              overAs = actor;
            }
            if (largest && settings == "jit=off" && actor == actors.front().first)
              plans << "== " << c.statement << " as " << actor << "\n" << c.plan << '\n';
            c.plan.clear();
          }
          writeCell(table, c);
          cells.push_back(std::move(c));
        }
      }
      if (prepared.ok) {
        db.must("DEALLOCATE " + name);
        db.forget("DEALLOCATE ALL; " + prepare);
      }
    }
    table.flush();
    std::fprintf(stderr, "%ld tasks: measured, %.0f s so far\n", size,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  }
  db.must("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
  std::cout << "Table: " << opt.out << "; plans at " << opt.sizes.back() << " tasks with jit=off: " << opt.plans
            << '\n';
  printSummary(std::cout, cells, 20.0);
  return 0;
}

}  // namespace
}  // namespace velkin::bench

int main(int argc, char** argv) {
  velkin::bench::Options opt;
  if (const char* h = std::getenv("VELKIN_TEST_PGHOST")) opt.host = h;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--host") {
      opt.host = v;
    } else if (a == "--out") {
      opt.out = v;
    } else if (a == "--plans") {
      opt.plans = v;
    } else if (a == "--runs") {
      opt.runs = std::max(1, std::atoi(v.c_str()));
    } else if (a == "--limit-ms") {
      opt.limitMs = std::max(1, std::atoi(v.c_str()));
    } else if (a == "--jit-personas") {
      opt.jitEveryPersona = v == "all";
    } else if (a == "--only") {
      opt.only = v;
    } else if (a == "--sizes") {
      opt.sizes.clear();
      std::stringstream s(v);
      for (std::string part; std::getline(s, part, ',');) opt.sizes.push_back(std::atol(part.c_str()));
    } else {
      std::fprintf(stderr, "store_bench: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (opt.host.empty() || opt.sizes.empty()) {
    std::fprintf(stderr, "store_bench: no cluster (--host DIR or VELKIN_TEST_PGHOST)\n");
    return 2;
  }
  try {
    return velkin::bench::main(opt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "store_bench: %s\n", e.what());
    return 1;
  }
}
