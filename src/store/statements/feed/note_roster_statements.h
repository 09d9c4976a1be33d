// Notes and rosters: the columns of a note row, the counts of what a person has saved, and the
// member rosters of a workspace and of a project.
#pragma once

#include <string>

namespace velkin::store {

struct NoteRosterStatements {
  std::string noteColumns;  // over the note n and its author's account na, for $1
  std::string countOwnSaves;
  std::string listMembers;
  std::string listProjectMembers;
};

// Filled by buildNoteRosterStatements.
const NoteRosterStatements& noteRosterStatements();
// Idempotent.
void buildNoteRosterStatements();

}  // namespace velkin::store
