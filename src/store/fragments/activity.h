// Who sees which entry of the two journals of changes, and what of it: the columns and FROM clause
// of a task's history, the conditions of the workspace feed, and a task's last-change time. In the
// feed conditions the entry is the row a of workspace_activity; in the task history a is the row of
// task_activity, t its task and p the task's project.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velkin::store {

// The kinds of feed entry that change a task, as the IN list the last-change builders paste. A
// constant, so it stands before any builder reads it.
inline constexpr std::string_view taskChangeKinds =
    "('task_created','task_completed','task_reopened','task_completion_reported','task_assigned',"
    "'task_unassigned','task_archived','task_restored','task_updated','task_refiled','comment_added',"
    "'note_added','dependency_added','dependency_removed','work_moved_in')";
static_assert(taskChangeKinds.size() > 4, "the task change kinds are a list of kinds");

inline constexpr std::array<std::string_view, 3> categoryAccessKinds = {
    "category_made_private", "category_made_open", "category_access_changed"};
inline constexpr std::array<std::string_view, 14> accessChangeKinds = {
    "project_restricted",     "project_access_changed",  "task_made_private",       "task_access_changed",
    "routine_made_private",   "routine_access_changed",  "goal_made_private",       "goal_access_changed",
    "document_made_private",  "document_access_changed", "category_made_private",   "category_made_open",
    "category_access_changed", "document_place_moved_out"};

// Task history, for the account $1. Mode 1 hides title and project of a task the caller neither reads
// nor created; any other mode acts as 0.
std::string activityColumnsFor(int mode);
// Mode 1: also the caller's own entries on tasks they no longer read; 2: only the caller's own
// entries; 3: tasks the caller may change; any other acts as 0 (tasks the caller reads).
std::string activityFromFor(int mode);

// Workspace feed, for the actor A.
std::string activityMember(std::string_view actor);
std::string activityItemsResolve(std::string_view actor);
std::string activityDocumentResolves(std::string_view actor);
std::string activityNoteResolves(std::string_view actor);
std::string activityLeftWith(std::string_view actor);
std::string activityDocumentLeft(std::string_view actor);
// Mode 0: the member view; 1: and the actor's own entries while a member; 2: the actor's own entries
// where no longer a member; 3: the actor's own entries. Another mode panics.
std::string activityShown(int mode, std::string_view actor);
std::string activitySubject(std::string_view actor);

// A task's last change: the newest change entry in its own workspace (only the account's with a
// non-empty account), else its creation time.
std::string lastActivityOf(std::string_view task, std::string_view account);
std::string changedSinceOf(std::string_view task, std::string_view since, std::string_view account);
// Mode 0: anyone's changes; 2: $1's; any other: anyone's where the condition holds, else $1's.
std::string lastActivityFor(int mode, std::string_view condition, std::string_view task);

std::string activityCategory(std::string_view value, std::string_view fallback, std::string_view actor);
std::string activityOnListAfter(std::string_view entry, std::string_view account);

}  // namespace velkin::store
