/*
 * Builds the help of a noun, a verb group or a verb as one string from the spec it is given. Verb
 * rows and flag lines go through shared helpers, so their columns line up from one text to the
 * next. verbHelp walks the verb's fields in order, passes over those that get no line, then adds
 * the flags that come from the verb itself and ends with the global flags.
 */
#include "cli/help/help_catalogue.h"

#include <algorithm>
#include <vector>

#include "cli/catalogue/catalogue.h"
#include "cli/catalogue/fields.h"
#include "cli/help/help.h"
#include "cli/help/help_format.h"
#include "tooldocs/tool_docs.h"

namespace velkin::cli {

namespace {

// One verb row of a noun or group help: name, tool, summary.
std::string verbRow(std::string_view name, std::string_view tool, std::string_view summary) {
  // The summary starts at byte 44: 2 blanks, 9 for the name, 1 blank, 31 for the tool, 1 blank.
  return "  " + padded(name, 9) + " " + padded(tool, 31) + " " + std::string(summary) + "\n";
}

// The text after a flag's name: its value's shape.
std::string_view kindText(const field& f) {
  // The order decides: a field in the verb's comma list shows the ID form even if it is a date,
  // and a date shows its format whatever its kind.
  if (f.commas) return " ID[,ID...]";
  if (f.date) return " YYYY-MM-DD";
  switch (f.kind) {
    case fieldKind::text:
      return " text";
    case fieldKind::integer:
    case fieldKind::number:
      return " N";
    case fieldKind::textList:
      return " text (repeat)";
    case fieldKind::integerList:
      return " N (repeat)";
    case fieldKind::boolean:
    case fieldKind::object:
      // A boolean flag takes no value, and verbHelp writes object fields on an --input line
      // without calling this.
      break;
  }
  return "";
}

std::string flagLine(std::string_view flag, std::string_view text) {
  // The text starts at byte 30: 4 for the blanks and dashes, 25 for the flag and its value shape,
  // 1 blank.
  return "  --" + padded(flag, 25) + " " + std::string(text) + "\n";
}

std::string textOf(const json::Value& v) {
  if (v.isBool()) return v.asBool() ? "true" : "false";
  // Strings are returned bare, without the quotes that JSON output would put around them.
  if (v.isString()) return v.asString();
  return json::write(v);
}

constexpr std::string_view callsBlock[] = {
    "The text under the title is that tool's description, as an MCP host reads it:",
    "it names tools and input fields. A field is the flag of the same name with",
    "dashes (nested fields go through --input).",
    "  Each tool's command:        velkin help tools",
};

}  // namespace

std::string fixedText(const verbSpec& verb) {
  std::vector<std::string> items;
  for (const auto& [key, value] : verb.fixed) items.push_back(std::string(key) + "=" + textOf(value.json()));
  // Whole items are sorted, so the "=" takes part in the order: "a1=true" comes before "a=x".
  std::sort(items.begin(), items.end());
  return joined(items, ", ");
}

std::string nounHelp(const nounSpec& noun) {
  std::string name(noun.name);
  std::string out = "velkin " + name + ": " + std::string(noun.summary) + "\n\n";
  const auto& defaults = defaultVerbs();
  // Only a noun listed in defaultVerbs() may be called without a verb; its usage line then shows
  // the verb as optional and names the one that runs.
  auto byDefault = defaults.find(noun.name);
  if (byDefault != defaults.end()) {
    out += "Usage: velkin " + name + " [<verb>] [flags]\n";
    out += "Without a verb, velkin " + name + " runs velkin " + name + " " + byDefault->second + ".\n";
  } else {
    out += "Usage: velkin " + name + " <verb> [flags]\n";
  }
  out += "\nVerbs:\n";
  for (const verbSpec* v : noun.verbs) out += verbRow(v->name, v->tool, v->summary);
  // These two take several tool calls, so they are added by hand instead of coming from
  // noun.verbs.
  if (noun.name == "document") {
    out += verbRow("import", "(more than one call)",
                   "Save a local file as a new document, in as many calls as it takes");
    out += verbRow("export", "(more than one call)", "Write a document to a local file");
  }
  out += "\nRun velkin " + name + " <verb> --help for the tool's description and the verb's flags.\n";
  return out;
}

std::string groupHelp(const nounSpec& noun, std::string_view group) {
  std::string head = "velkin " + std::string(noun.name) + " " + std::string(group);
  std::string out = head + "\n\nUsage: " + head + " <verb> [flags]\n\nVerbs:\n";
  // The trailing blank keeps the match to whole words: "hook " matches "hook remove" but would not
  // match a verb named "hooks".
  std::string prefix = std::string(group) + " ";
  for (const verbSpec* v : noun.verbs) {
    if (!v->name.starts_with(prefix)) continue;
    out += verbRow(std::string_view(v->name).substr(prefix.size()), v->tool, v->summary);
  }
  out += "\nRun " + head + " <verb> --help for the tool's description and the verb's flags.\n";
  return out;
}

std::string verbHelp(const verbSpec& verb) {
  const std::string command = verb.command();
  const std::string tool(verb.tool);
  std::string out = "velkin " + command + ": " + std::string(verb.summary) + "\n\n";
  std::string_view doc = tooldocs::toolDoc(verb.tool);
  // A tool without documentation gets no paragraph, and the usage line then follows the title
  // directly.
  if (!doc.empty()) out += tool + ": " + std::string(doc) + "\n\n";
  out += "Usage: velkin " + command + " [flags]\n";
  if (!verb.remark.empty()) out += std::string(verb.remark) + "\n";
  out += "\nCalls " + tool + " once; stdout is its JSON result.\n";
  out += linesText(callsBlock);
  out += "  The server's current text:  velkin tool --describe " + tool + "\n\nFlags:\n";

  std::vector<std::string> objectKeys;
  for (const field& f : verb.fields()) {
    // The caller has no flag for these: values the verb fixes, the work session, fields it never
    // sends, and the text field, which --file carries.
    if (verb.isFixed(f.json) || f.json == "work_session" || verb.omitted(f.json) || f.json == verb.text) continue;
    // The request key is generated when omitted, so the record's own requirement does not mark it;
    // the verb's requirement still does.
    bool required = verb.requires_(f.json) || (f.required && f.json != "request_key");
    std::string mark = required ? "(required) " : "";
    if (f.kind == fieldKind::object) {
      // 12 bytes of lead, 17 for the name and 1 blank end at byte 30, the column flagLine uses.
      out += "  (--input) " + padded(f.json, 17) + " " + mark + f.desc + "\n";
      objectKeys.push_back(f.json);
      continue;
    }
    std::string line = mark + f.desc;
    if (f.json == "request_key") line += " Generated (a UUID) when omitted.";
    out += flagLine(f.flag + std::string(kindText(f)), line);
  }
  if (!verb.today.empty()) {
    out += flagLine("today", "Fill " + std::string(verb.today) + " with today from the saved profile (one get_profile read first).");
  }
  if (!verb.confirm.empty()) {
    out += flagLine("yes", "Send without asking: on a terminal the verb asks first, and only yes sends it.");
  }
  if (!verb.text.empty()) {
    const std::string text(verb.text);
    out += flagLine("file PATH", "Read " + text + " from PATH, or from standard input with -.");
    std::vector<std::string> cleared;
    for (std::string_view k : verb.cleared) cleared.push_back("--" + dashed(k));
    out += flagLine("remove", "Send " + text + " empty, which removes it; takes no --file or " +
                                  joined(cleared, ", ") + ".");
  }
  std::string input = "JSON object merged under the flags (flags win)";
  // Object fields have no flag of their own, so the --input line repeats their names to show where
  // they go.
  if (!objectKeys.empty()) input += "; carries " + joined(objectKeys, ", ");
  out += flagLine("input JSON|@file|-", input + ".");
  if (!verb.fixed.empty()) out += "\nThis verb sets " + fixedText(verb) + ".\n";
  if (!verb.omit.empty()) {
    const std::vector<std::string> omitted(verb.omit.begin(), verb.omit.end());
    out += "\nThis verb never sends " + joined(omitted, ", ") + ".\n";
  }
  out += '\n';
  out += globalFlagsHelp();
  return out;
}

}  // namespace velkin::cli
