// Help texts of a noun, a verb group and a verb, built from the catalogue on every call.
#pragma once

#include <string>
#include <string_view>

#include "cli/catalogue/verb_spec.h"

namespace velkin::cli {

std::string nounHelp(const nounSpec& noun);
// The help of the verbs of a noun whose names begin with the group word and a blank ("hook" of
// workspace).
std::string groupHelp(const nounSpec& noun, std::string_view group);
std::string verbHelp(const verbSpec& verb);

// The verb's fixed values as "key=value" items in byte order, joined by ", "; a boolean reads
// "true" or "false".
std::string fixedText(const verbSpec& verb);

}  // namespace velkin::cli
