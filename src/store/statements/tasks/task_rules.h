// The rule sets of tasks and projects that the task statements and their callers read.
#pragma once

#include "store/fragments/assignees.h"

namespace velkin::store {

extern workRules taskWorkRules;      // taskScope of t
extern workRules projectWorkRules;   // projectScope of p, the second account NULLIF($6,'')::uuid
extern workRules taskListWorkRules;  // taskScope of tasks, the second account NULLIF($9,'')::uuid

// Idempotent.
void buildTaskRules();

}  // namespace velkin::store
