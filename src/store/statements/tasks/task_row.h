// The service's task record as the task list returns it, and the list's row: the task with the time
// it last changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/timestamp.h"
#include "store/fragments/labels.h"

namespace velkin::store {

struct TaskStatus {
  std::string ID;
  std::string Label;
  std::string Meaning;
};

// A named label of the task's life area, category or audience.
struct WorkLabel {
  std::string ID;
  std::string Name;
};

struct Task {
  std::string DueDate;  // "due_date", empty when the task has none
  bool Archived = false;
  std::string ID;  // "id"
  std::string Title;
  std::string Note;
  TaskStatus Status;
  std::int64_t Revision = 0;
  base::Timestamp CreatedAt;  // "created_at"
  std::string ProjectID;
  std::string MilestoneID;
  std::string MilestoneName;
  std::string WorkspaceID;
  std::string WorkspaceName;
  std::string WorkspaceKind;
  std::string WorkspaceAccess;
  std::optional<AccountLabel> CreatedBy;
  std::optional<AssigneeLabel> AssignedTo;
  std::optional<AccountLabel> CompletedBy;
  std::vector<AssigneeLabel> Assignees;
  std::int64_t AssigneesMore = 0;
  std::optional<base::Timestamp> CompletedAt;
  std::int64_t NotesCount = 0;
  std::int64_t CommentsCount = 0;
  std::int64_t PinnedCount = 0;
  std::int64_t BlockedByCount = 0;
  std::int64_t BlocksCount = 0;
  std::int64_t BlockedByTotal = 0;
  std::int64_t BlocksTotal = 0;
  std::string ProjectAccess;
  bool CreatorReads = false;
  bool LeftRestriction = false;
  std::optional<WorkLabel> LifeArea;
  std::optional<WorkLabel> Category;
  std::optional<WorkLabel> Audience;
};

struct TaskRow {
  Task task;
  base::Timestamp LastActivityAt;  // "last_activity_at", left out when zero
};

// The description the schema of last_activity_at carries.
inline constexpr std::string_view lastActivityAtDescription =
    "When the task last changed, UTC: a status move, an edit, an assignment, a dependency, an archive or restore, a "
    "move in, or a live comment or workspace note, by anyone, or by the user alone on a row read only as its "
    "creator; its creation when nothing was recorded.";

}  // namespace velkin::store
