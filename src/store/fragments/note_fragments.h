// What notes and comments show beside their rows: the targets a note can be attached to, the
// target's id, title and workspace, the people a comment was addressed to, and an item's counts.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "store/rules/scope.h"

namespace velkin::store {

struct noteTarget {
  std::string table;   // the target rows
  std::string column;  // the column of notes that holds the target's id
  ScopeConstructor scope = nullptr;
  std::string own;    // $1 owns the target row x
  std::string title;  // the target's title or name on the row x
  bool remedy = false;
};

using NoteTargets = std::map<std::string, noteTarget, std::less<>>;

// The order the note fragments walk the target kinds in.
inline constexpr std::array<std::string_view, 7> noteTargetKinds = {
    "task", "project", "milestone", "routine", "routine_step", "goal", "workspace"};

// Filled by buildNoteTargets.
const NoteTargets& noteTargets();
// Idempotent.
void buildNoteTargets();
// The targets in the order of noteTargetKinds; panics when the map is empty or lacks one of them.
std::array<const noteTarget*, noteTargetKinds.size()> noteTargetsInOrder(const NoteTargets& targets);

// A workspace row stands in itself.
scope targetWorkspaceScope(std::string_view alias);

std::string noteRows(std::string_view a);
std::string noteTargetID(std::string_view a);
std::string noteTargetTitle(std::string_view a);
std::string noteTargetWorkspace(std::string_view a);
std::string noteActive(std::string_view a, std::string_view person);
std::string noteAddressees(std::string_view a);
std::string noteCounts(std::string_view column, std::string_view id);

}  // namespace velkin::store
