/*
 * Turns a marked-up text into lines tagged with a condition or a gap name, in one pass that stops
 * at the first error. The patterns sit in file-level storage that buildTemplatePatterns fills, and
 * parseTemplate matches marker lines against them, so the build has to come first.
 * mustParseTemplate runs the same parser and turns its error into a panic.
 */
#include "guidance/template.h"

#include <algorithm>

#include "base/panic/panic.h"
#include "base/text/text.h"

namespace velkin::guidance {

namespace {

struct markerPatterns {
  base::Pattern when, gapBlock, gapName, blankRun;
};

markerPatterns patterns;

constexpr std::string_view endMarker = "<!-- end -->";

enum class block { none, when, gap };

std::string lineError(size_t line, std::string_view rest) {
  std::string text;
  // 32 covers the fixed part: "line " and ": " take 7 characters and a 64-bit number at most 20.
  text.reserve(32 + rest.size());
  text.append("line ").append(std::to_string(line)).append(": ").append(rest);
  return text;
}

bool knownCondition(std::string_view name) {
  return std::find(conditions.begin(), conditions.end(), name) != conditions.end();
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

const base::Pattern& whenPattern() { return patterns.when; }
const base::Pattern& gapBlockPattern() { return patterns.gapBlock; }
const base::Pattern& gapNamePattern() { return patterns.gapName; }
const base::Pattern& blankRunPattern() { return patterns.blankRun; }

void buildTemplatePatterns() {
  // blankRun is assigned last, so once it is built the other three are too.
  if (patterns.blankRun.built()) return;
  patterns.when = base::Pattern::compile("workflows", "when", "^<!-- when ([a-z_]+) -->$");
  patterns.gapBlock = base::Pattern::compile("workflows", "gap block", "^<!-- gap lines(?:: [^>]*)? -->$");
  patterns.gapName = base::Pattern::compile("workflows", "gap name", "^([a-z_]+) ");
  patterns.blankRun = base::Pattern::compile("workflows", "blank run", "\\n{3,}");
}

parsedTemplate parseTemplate(std::string_view text) {
  // Drops one final line break so that it adds no empty line: "a\n" gives one line, "a\n\n" gives
  // "a" and "". An empty text still gives one empty line.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);

  template_ result;
  block open = block::none;
  // Holds the opening marker's line number; it has meaning only while open is not none.
  size_t openedOn = 0;
  std::string condition;
  bool hadGapBlock = false;
  auto fail = [](size_t line, std::string_view rest) { return parsedTemplate{std::nullopt, lineError(line, rest)}; };

  size_t number = 0;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++number;

    // Trimming only decides whether the line counts as a marker. The matches below use the
    // untrimmed line, so an indented marker, or one ending in "\r", is refused as unknown instead
    // of being kept as text.
    if (startsWith(text::trimSpace(line), "<!--")) {
      std::string name;
      if (whenPattern().captureWhole(line, &name)) {
        if (open != block::none)
          return fail(number, "a block opens inside the block opened on line " + std::to_string(openedOn));
        if (!knownCondition(name)) return fail(number, "unknown condition " + text::quote(name));
        open = block::when;
        openedOn = number;
        condition = std::move(name);
      } else if (gapBlockPattern().matchesWhole(line)) {
        if (open != block::none)
          return fail(number, "a block opens inside the block opened on line " + std::to_string(openedOn));
        if (hadGapBlock) return fail(number, "a second gap block");
        open = block::gap;
        openedOn = number;
        hadGapBlock = true;
      } else if (line != endMarker) {
        return fail(number, "unknown marker " + text::quote(line));
      } else if (open == block::none) {
        return fail(number, "an end with no block open");
      } else {
        open = block::none;
        condition.clear();
      }
    } else if (line.find("<!--") != std::string_view::npos || line.find("-->") != std::string_view::npos) {
      return fail(number, "a marker inside a line");
    } else if (open == block::gap) {
      std::string name;
      if (!gapNamePattern().capturePart(line, &name)) return fail(number, "a gap line must start with the gap's name");
      if (std::find(result.gaps.begin(), result.gaps.end(), name) != result.gaps.end())
        return fail(number, "a second line for the gap " + name);
      // Copies the name before the next statement moves it away; swapping the two would store a
      // moved-from string.
      result.gaps.push_back(name);
      result.lines.push_back({std::string(line), "", std::move(name)});
    } else if (open == block::when) {
      result.lines.push_back({std::string(line), condition, ""});
    } else {
      result.lines.push_back({std::string(line), "", ""});
    }

    if (end == std::string_view::npos) break;
    start = end + 1;
  }

  // Names the opening line, since at the end of the text the number would only point to the last
  // line.
  if (open != block::none) return fail(openedOn, "the block is never closed");
  return {std::move(result), ""};
}

template_ mustParseTemplate(std::string_view name, std::string_view text) {
  parsedTemplate parsed = parseTemplate(text);
  if (!parsed.value) {
    std::string message;
    message.reserve(32 + name.size() + parsed.error.size());
    message.append("workflows: the ").append(name).append(" template: ").append(parsed.error);
    // The dereference below relies on this call not returning, as parsed.value is empty here.
    base::panic(message);
  }
  return std::move(*parsed.value);
}

}  // namespace velkin::guidance
