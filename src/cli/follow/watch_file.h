// The watch file: a JSON array of 1 to 20 watch targets that another program may replace while a
// follower runs.
#pragma once

#include <string>
#include <vector>

#include "cli/failures/error.h"

namespace velkin::cli {

inline constexpr size_t watchFileLimit = 16384;
inline constexpr size_t watchTargetsMax = 20;

// exit 2 "usage": the failure of an unusable watch file, and of --watch given beside --watch-file.
Error watchFileUsage();

// The targets as the file holds them (not trimmed or checked, duplicates kept), or watchFileUsage().
// The file must be a regular file after following links; nothing is read from anything else, so a
// pipe without a writer never blocks.
Result readWatchFile(const std::string& path, std::vector<std::string>& targets);

}  // namespace velkin::cli
