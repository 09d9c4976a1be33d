/*
 * Fills the three rule sets once, from the shared read and write rules, for the scopes t, p and
 * tasks.
 */
#include "store/statements/tasks/task_rules.h"

#include "store/rules/read_rules.h"
#include "store/rules/write_rules.h"

namespace velkin::store {

workRules taskWorkRules;
workRules projectWorkRules;
workRules taskListWorkRules;

namespace {

// Without a second account its two rules stay empty texts. The values are positional, so their
// order must follow workRules; aliases hl and hw must exist in the using statement.
workRules rulesOn(const scope& s, std::string_view other) {
  return {writableOpenly("$1", s),
          writableBy("$1", s),
          other.empty() ? "" : writableOpenly(other, s),
          other.empty() ? "" : writableBy(other, s),
          writableOpenly("hl.account_id", s),
          writableBy("hw.account_id", s),
          visibleTo("$1", s)};
}

}  // namespace

void buildTaskRules() {
  if (!taskWorkRules.readable.empty()) return;
  taskWorkRules = rulesOn(taskScope("t"), "");
  projectWorkRules = rulesOn(projectScope("p"), "NULLIF($6,'')::uuid");
  taskListWorkRules = rulesOn(taskScope("tasks"), "NULLIF($9,'')::uuid");
}

}  // namespace velkin::store
