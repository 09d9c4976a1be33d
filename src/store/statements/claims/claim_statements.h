// Who is working on what: the lease of a work claim, the project queues of a workspace with the state
// and next task of each queued project, the work going on in a queue, the hand-offs of routed tasks
// and the picking of the next one.
#pragma once

#include <string>
#include <string_view>

#include "base/text/pattern.h"
#include "base/time/timestamp.h"

namespace velkin::store {

// The live lease of the claim on task $1: id, holder, workspace, hash, minutes, expires, active.
extern const std::string_view taskClaimLease;
extern base::Timestamp unixEpoch;
extern base::Pattern hex32Pattern;
// The lease of the claim on routine step $1 for day $2.
extern std::string stepClaimLease;
extern std::string projectQueueFrom;  // FROM and WHERE of the queues of workspace $2
extern std::string listProjectQueues;
// $1 account, $2 queue, $3 workspace, $4 the present instant, $5 a category or NULL.
extern std::string listQueueWork;
extern std::string listProjectQueueEntries;
extern std::string routedCategoryFilter;  // on task t, $5 the category or NULL
// $1 account, $2 destination, $3 workspace, $4 the present instant, $5 a category or NULL.
extern std::string listQueueHandoffs;
extern std::string pickRoutedTask;
extern std::string listTaskRuleHolders;  // $1 the task

// The lease of the claim on the task t, as a lateral row named lease.
std::string leaseOfTask();

// Needs the category statements; idempotent.
void buildClaimStatements();

}  // namespace velkin::store
