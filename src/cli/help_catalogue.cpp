// Short forms for now: the command, its summary and its verbs. The full layouts come with the help
// command.
#include "cli/help_catalogue.h"

namespace velkin::cli {

namespace {

std::string verbLines(const nounSpec& noun, std::string_view prefix) {
  std::string out;
  for (const verbSpec* v : noun.verbs) {
    if (v->name.compare(0, prefix.size(), prefix) != 0) continue;
    out += "  " + v->name + "  " + v->summary + "\n";
  }
  return out;
}

}  // namespace

std::string nounHelp(const nounSpec& noun) {
  return "velkin " + std::string(noun.name) + ": " + std::string(noun.summary) + "\n\nVerbs:\n" + verbLines(noun, "");
}

std::string groupHelp(const nounSpec& noun, std::string_view group) {
  return "velkin " + std::string(noun.name) + " " + std::string(group) + "\n\nVerbs:\n" +
         verbLines(noun, std::string(group) + " ");
}

std::string verbHelp(const verbSpec& verb) {
  std::string out = "velkin " + verb.command() + ": " + verb.summary + "\n";
  if (!verb.remark.empty()) out += "\n" + verb.remark + "\n";
  return out;
}

}  // namespace velkin::cli
