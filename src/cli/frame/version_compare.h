// Versions of the form x.y.z: the leading three numbers, and which of two versions is newer.
#pragma once

#include <string>
#include <string_view>

namespace velkin::cli {

// Compiles the version pattern; part of start-up.
void buildVersionPattern();

// The text of the leading three numbers ("0.61.2" of "0.61.2-rc1"), or the empty text when the
// version does not begin with them.
std::string versionPrefix(std::string_view version);

// Whether a is newer than b by their leading three numbers, compared as integers (a number too
// large for 64 bits counts as the largest). False when either does not begin with three numbers.
bool newerVersion(std::string_view a, std::string_view b);

}  // namespace velkin::cli
