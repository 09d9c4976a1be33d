/*
 * Picks the hint a user sees after a refused call, from the refusal's reason and the tool the verb
 * calls, and where those are not enough from its message, its data or the input sent. Assignment
 * refusals come first and can settle the matter; otherwise the area and category checks run. Two
 * reasons then have their hint passed through withToolCommands. A refusal that matches no branch
 * keeps the hint it arrived with.
 */
#include "cli/failures/verb_hints.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "cli/catalogue/catalogue.h"
#include "cli/failures/tool_hints.h"

namespace velkin::cli {

namespace {

constexpr std::array<std::string_view, 2> routineAssignTools = {"save_routine_step", "create_routine"};
constexpr std::array<std::string_view, 2> routineItemKinds = {"routine", "routine_step"};
constexpr std::array<std::string_view, 4> areaTools = {"list_life_areas", "save_life_area",
                                                       "set_life_area_archived", "set_life_area_filing"};
// Reasons that earn the area hint on the tool alone; not_found is absent because it also needs a
// matching message.
constexpr std::array<std::string_view, 3> areaHintReasons = {"name_taken", "restore_first", "limit_reached"};
constexpr std::array<std::string_view, 4> categoryTools = {
    "list_workspace_categories", "save_workspace_category", "set_workspace_category_archived",
    "set_work_category"};

constexpr std::string_view routineHint =
    "run velkin workspace members --workspace-id <id> and choose someone who can change the routine; a viewer "
    "holds a step only once an owner lets them change the routine";
constexpr std::string_view taskAssignHint =
    "run velkin workspace members --workspace-id <id> --project-id <id> and give the task to a row whose "
    "assignable is true, or take that person off it with velkin task assign --task-id <id> --remove <account id>";
constexpr std::string_view areaHint = "read your areas with velkin area list --include-archived";
constexpr std::string_view categoryHint = "read the categories with velkin category list --include-archived";
constexpr std::string_view categoryRoleHint =
    "run velkin workspace members --workspace-id <id> to see the workspace's owners and admins, who add, rename, "
    "order and archive the categories they read";

template <size_t N>
bool among(const std::array<std::string_view, N>& set, std::string_view word) {
  return std::find(set.begin(), set.end(), word) != set.end();
}

// The text under the key, or nothing when it is missing or no text.
const std::string* textAt(const json::Object& o, std::string_view key) {
  const json::Value* v = o.find(key);
  // Points into the object itself, so the result is usable only while that object lives unchanged.
  return v && v->isString() ? &v->asString() : nullptr;
}

}  // namespace

void addVerbHints(Error& e, const verbSpec& verb, const json::Object& input) {
  const std::string& reason = e.reason;
  std::string_view tool = verb.tool;
  bool settled = false;
  if (reason == "unknown_task_status") e.hint = unknownStatusHint(verb, input);
  if (reason == "assignee_no_access") {
    if (among(routineAssignTools, tool)) {
      e.hint = routineHint;
      settled = true;
    } else if (tool == "set_assignees") {
      const std::string* kind = textAt(input, "item_kind");
      // The tool alone does not tell what was assigned, so the sent item_kind decides:
      // routine_step gets the routine hint, while a task, a missing kind or a non-text one leaves
      // the hint as it was.
      if (kind && among(routineItemKinds, *kind)) e.hint = routineHint;
      settled = true;
    } else if (tool == "update_task") {
      e.hint = taskAssignHint;
      settled = true;
    }
  }
  if (!settled) {
    const std::string* kind = e.data ? textAt(*e.data, "kind") : nullptr;
    // Needed for restore_first on a category tool, which gets the category hint only when the data
    // names a category; name_taken and limit_reached get it without this check.
    const bool categoryKind = kind && *kind == "category";
    if (among(areaTools, tool) &&
        (among(areaHintReasons, reason) || (reason == "not_found" && e.message == "not found: life area"))) {
      e.hint = areaHint;
    } else if (among(categoryTools, tool) &&
               ((reason == "not_found" && e.message == "not found: category") ||
                (reason == "restore_first" && categoryKind) || reason == "name_taken" ||
                reason == "limit_reached")) {
      e.hint = categoryHint;
    } else if (among(categoryTools, tool) && reason == "role_required") {
      e.hint = categoryRoleHint;
    }
  }
  // Runs last because it works on the hint chosen above, or on the incoming one if no branch
  // replaced it.
  if (reason == "unknown_task_status" || reason == "assignee_no_access")
    e.hint = withToolCommands(e.hint, e.message, commandsOf);
}

}  // namespace velkin::cli
