/*
 * Builds the table of velkin help tools, which maps each tool to the command that calls it.
 * toolsHelp makes one row for each catalogue verb, adds the notifications follower by hand, sorts
 * by tool name and prints the rows between a fixed head and trailer. The notes column comes from
 * the verb's fixed values and required keys, so it follows the catalogue without edits here.
 */
#include <algorithm>
#include <vector>

#include "cli/catalogue/catalogue.h"
#include "cli/help/help.h"
#include "cli/help/help_catalogue.h"
#include "cli/help/help_format.h"

namespace velkin::cli {

namespace {

struct row {
  std::string tool;
  std::string command;
  std::string notes;
};

constexpr std::string_view toolsHead[] = {
    "Tools and the commands that call them (one command, one tool call, but for",
    "velkin notifications --follow, which calls list_events until it is stopped;",
    "the two commands under the list make more than one tool call):",
    "",
};

// This text names the commands that break the rule of one command, one tool call. The head above
// and the root help name them too, so a further exception has to be added in all three places.
constexpr std::string_view toolsTrailer[] = {
    "",
    "The two commands that make more than one tool call (velkin help document",
    "import):",
    "",
    "  velkin document import    velkin_status, then create_document with the first",
    "                            part of the file and append_to_document for each",
    "                            further part",
    "  velkin document export    get_document, once for each part of the document",
    "",
    "whoami, login and logout print a result of their own: whoami reads the local",
    "sign-in and calls get_profile once.",
    "",
    "Any tool, the tool list and the server's instructions:",
    "",
    "  velkin tool <name> [--input JSON|@file|-]   any registered tool, verbatim",
    "  velkin tool --list                          every tool: name, title, description, input_schema",
    "  velkin tool --describe <name>               one tool, the same fields",
    "  velkin instructions                         the instructions an MCP host receives",
    "",
    "workflow.instructions (morning, evening), the server's instructions and the",
    "tool descriptions name tools and input fields. A field is the flag of the same",
    "name with dashes: expected_revision is --expected-revision. Nested fields",
    "(intentions, steps, links) go through --input. velkin <noun> <verb> --help",
    "prints the tool's description and the verb's flags.",
    "",
    "--today (plan, review, completion, template) reads get_profile once first.",
    "That read, the two document commands above and velkin notifications --follow",
    "are the only exceptions to one command, one tool call.",
};

// "sets ..." for fixed values and "requires ..." for the verb's required keys, joined by "; ".
std::string notesOf(const verbSpec& verb) {
  std::vector<std::string> notes;
  // Fixed values come before required keys. A verb with neither gets an empty note, whose leftover
  // padding toolsHelp strips.
  if (!verb.fixed.empty()) notes.push_back("sets " + fixedText(verb));
  if (!verb.require.empty()) {
    std::vector<std::string> keys;
    for (std::string_view k : verb.require) keys.push_back(dashed(k));
    notes.push_back("requires " + joined(keys, ", "));
  }
  return joined(notes, "; ");
}

// Works on its own copy and removes blanks alone, not tabs or newlines. The empty check must come
// first, since back() on an empty string is undefined.
std::string withoutTrailingBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string toolsHelp() {
  std::vector<row> rows;
  for (const verbSpec* v : catalogueVerbs()) rows.push_back({std::string(v->tool), v->command(), notesOf(*v)});
  // Added before the sort so that it lands at its place in tool order.
  rows.push_back({"list_events", "notifications --follow", ""});
  // Stable, so commands that share a tool stay in catalogue order.
  std::stable_sort(rows.begin(), rows.end(), [](const row& a, const row& b) { return a.tool < b.tool; });

  std::string out = linesText(toolsHead);
  for (const row& r : rows) {
    // Commands start after 41 characters (2 + 31 + 8) and notes after 61 (41 + 18 + 2).
    out += withoutTrailingBlanks("  " + padded(r.tool, 31) + " velkin " + padded(r.command, 18) + "  " + r.notes);
    out += '\n';
  }
  out += linesText(toolsTrailer);
  return out;
}

}  // namespace velkin::cli
