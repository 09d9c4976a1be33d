// The follow state file follow-<name>.json: the position of one follow with the endpoint and the
// filters it belongs to, so that a later follower of the same name goes on from there.
#pragma once

#include <cstdint>
#include <string>

#include "base/files/files.h"
#include "cli/follow/follow_options.h"

namespace velkin::cli {

struct followState {
  int64_t Version = 1;  // "version"
  std::string Endpoint;  // "endpoint": the resolved MCP endpoint, as settled
  followFilters Filters;  // "filters"
  std::string Position;  // "position": the service's opaque position; empty means from now
};

// The largest state file a reader accepts.
inline constexpr size_t followStateLimit = 65536;

// Compact JSON, keys in field order, < > & escaped, no line break at the end.
std::string encodeFollowState(const followState& state);

struct SavedFollowState {
  followState state;     // empty unless valid
  bool present = false;  // false only when the file does not exist
  bool valid = false;    // read, decoded, and of version 1
};

SavedFollowState readFollowState(const std::string& path);

// Replaces the file whole through a private temporary file ".<file name>-*.tmp" in its folder; the
// old file stays until the new one is in place.
base::FileFailure writeFollowState(const std::string& path, const followState& state,
                                   const base::WriteStepHook& hook = nullptr);

}  // namespace velkin::cli
