// Help texts of a noun, a verb group and a verb.
#pragma once

#include <string>
#include <string_view>

#include "cli/verb_spec.h"

namespace velkin::cli {

std::string nounHelp(const nounSpec& noun);
// The help of the verbs of a noun whose names begin with the group word ("hook" of workspace).
std::string groupHelp(const nounSpec& noun, std::string_view group);
std::string verbHelp(const verbSpec& verb);

}  // namespace velkin::cli
