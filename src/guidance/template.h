// Guidance templates: Markdown with HTML-comment markers that make passages conditional (when
// blocks) and gather one block of named gap lines.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/pattern.h"

namespace velkin::guidance {

struct templateLine {
  std::string text;       // the line as written, without its line break
  std::string condition;  // the enclosing when block's condition; empty outside one
  std::string gap;        // the gap name of a line in the gap block; empty elsewhere
};

// A parsed template ("template" itself is a C++ keyword).
struct template_ {
  std::vector<templateLine> lines;  // every line that is not a marker line, in text order
  std::vector<std::string> gaps;    // gap names in order of appearance
};

// The result of parseTemplate: a template, or the first error's message.
struct parsedTemplate {
  std::optional<template_> value;
  std::string error;
};

// The condition names a when block may name.
inline constexpr std::array<std::string_view, 17> conditions = {
    "shared",   "formats",     "paused",   "personal",      "instructions",        "first_time",
    "life_areas", "handoff",   "journal",  "unreflected",   "hidden",              "about_you",
    "about_you_due", "memory_instructions", "categories", "rounds", "setup_work",
};

// The marker patterns, compiled by buildTemplatePatterns.
const base::Pattern& whenPattern();
const base::Pattern& gapBlockPattern();
const base::Pattern& gapNamePattern();
const base::Pattern& blankRunPattern();

// Compiles the four patterns in their order; later calls do nothing.
void buildTemplatePatterns();

// Parses a text; keeps no state. Needs the patterns built.
parsedTemplate parseTemplate(std::string_view text);

// parseTemplate, or a panic "workflows: the <name> template: <error>".
template_ mustParseTemplate(std::string_view name, std::string_view text);

}  // namespace velkin::guidance
