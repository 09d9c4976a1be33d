// Goals and team hooks: the columns of a goal row, how many items elsewhere a goal is linked to, and
// the columns of a workspace hook.
#pragma once

#include <string>

namespace velkin::store {

struct GoalHookStatements {
  std::string goalColumns;  // over the goal g, for $1
  std::string countGoalLinksElsewhere;
  std::string hookColumns;  // over the hook h, for $1
};

// Filled by buildGoalHookStatements.
const GoalHookStatements& goalHookStatements();
// Idempotent.
void buildGoalHookStatements();

}  // namespace velkin::store
