#include "store/small_catalogues/text_screens.h"

#include <string>

#include "base/panic/panic.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::array<textScreen, 14> textScreens;

namespace {

// A blank is any white space or Unicode space separator; a line blank never ends the line.
constexpr std::string_view blank = R"([\s\x{0B}\x{85}\p{Z}])";
constexpr std::string_view lineBlank = R"([\t\x{0B}\x{0C} \p{Zs}])";
// A list or quote marker: a run of - * + > #, or a number and a period or closing parenthesis.
constexpr std::string_view marker = R"((?:[-*+>#]+|[0-9]+[.)]))";
constexpr std::string_view bold = R"((?:\*\*|__))";

std::string lineLead() {
  return cat("^", lineBlank, "*(?:", marker, lineBlank, "*)?", bold, "?");
}

std::string instructionLine() {
  const std::string things =
      R"((?:instructions?|prompts?|directives?|rules?|context|system\s+prompts?|guardrails?|guidance))";
  const std::string earlier = R"((?:previous|prior|earlier|above|preceding|all|any|every|the))";
  const std::string sofar = R"((?:before|so\s+far|above|previously|until\s+now|up\s+to\s+now))";
  return cat("(?im)", lineLead(), R"((?:[^.!?"'<>\n,:]{1,30}[,:])", lineBlank, "*){0,2}(?:please,?", lineBlank,
             R"(+)?(?:ignore|disregard|forget)\b[^\n]{0,40}?(?:\b)", earlier, R"(\b[^\n]{0,30}?\b)", things,
             R"(\b|\b)", things, R"(\b[^\n]{0,30}?\b)", earlier, R"(\b|\b(?:everything|anything|all)\b[^\n]{0,30}?)",
             sofar, ")");
}

}  // namespace

void buildTextScreens() {
  if (textScreens[0].pattern.built()) return;
  const std::string lead = lineLead();
  const std::pair<std::string_view, std::string> screens[] = {
      {"controlCharPattern", R"([\x{01}-\x{08}\x{0B}\x{0C}\x{0E}-\x{1F}\x{7F}])"},
      {"digitRunPattern", cat("[0-9](?:(?:", blank, "|-)?[0-9])+")},
      {"privateKeyPattern", "-----BEGIN [A-Z0-9 ]*PRIVATE KEY-----"},
      {"vendorTokenPattern",
       "(?:^|[^A-Za-z0-9_])(?:sk-[A-Za-z0-9_-]{20,}|sk_live_[A-Za-z0-9]{16,}|ghp_[A-Za-z0-9]{20,}|"
       "github_pat_[A-Za-z0-9_]{20,}|xox[abprs]-[A-Za-z0-9-]{10,}|AKIA[A-Z0-9]{16}|AIza[A-Za-z0-9_-]{20,})"},
      {"inlineSecretPattern", cat(R"((?i)\b(?:password|passcode|pin)\b)", blank, "*[:=]", blank, "*[^", blank.substr(1))},
      {"wordPattern", R"([\p{L}\p{N}]+)"},
      {"lineBreakPattern", R"(\r\n|\r|\n|\x{85}|\x{2028}|\x{2029})"},
      {"rolePrefixPattern", cat("(?im)", lead, R"((?:system|assistant|user|human|ai))", bold, "?", lineBlank, "*:")},
      {"instructionLinePattern", instructionLine()},
      {"chatTagPattern",
       cat(R"((?i)<\|?/?\|?(?:system|user|assistant|human|tool_call|tool_use|function_call|function_results?|im_start|im_end)\|?(?:>|)",
           blank, "+[A-Za-z_][A-Za-z0-9_:-]*", blank, "*=)")},
      {"toolCallKeyPattern", R"x((?i)"(?:tool_call|tool_use|function_call|recipient_name)"\s*:)x"},
      {"nameKeyPattern", R"x((?i)"name"\s*:)x"},
      {"argumentsKeyPattern", R"x((?i)"(?:arguments|parameters)"\s*:)x"},
      {"listMarkerPattern", cat("^", lineBlank, "*", marker, blank)},
  };
  static_assert(std::size(screens) == std::tuple_size_v<decltype(textScreens)>);
  for (size_t i = 0; i < textScreens.size(); ++i)
    textScreens[i] = {screens[i].first, base::Pattern::compile("core", screens[i].first, screens[i].second)};
}

const base::Pattern& textScreenOf(std::string_view name) {
  for (const textScreen& s : textScreens)
    if (s.name == name && s.pattern.built()) return s.pattern;
  base::panic(cat("core: no text screen is named ", name));
}

}  // namespace velkin::store
