/*
 * Fills the table of previewable tools once, pairing each tool name with the name and address of
 * its input record.
 */
#include "store/small_catalogues/preview_tools.h"

#include "records/area.h"
#include "records/document.h"
#include "records/project.h"
#include "records/routine.h"
#include "records/task.h"
#include "records/workspace.h"

namespace velkin::store {

std::map<std::string, runtimeType, std::less<>> previewTools;
runtimeType selfDecodingType;

void buildPreviewTools() {
  // A filled map marks the work as done, so a second call changes nothing.
  if (!previewTools.empty()) return;
  using namespace core::records;
  // Keeps a pointer to the record and no copy, so the record has to outlive the table.
  auto of = [](const core::RecordDef& r) { return runtimeType{r.name, &r}; };
  previewTools = {
      {"set_access", of(AccessInput)},
      {"set_workspace_member", of(SetMemberInput)},
      {"set_work_category", of(WorkCategoryInput)},
      {"create_task", of(CreateTaskInput)},
      {"create_project", of(CreateProjectInput)},
      {"create_routine", of(CreateRoutineInput)},
      {"create_goal", of(CreateGoalInput)},
      {"update_task", of(TaskEditInput)},
      {"start_from_template", of(StartTemplateInput)},
      {"move_to_workspace", of(MoveInput)},
      {"set_document_belonging", of(DocumentBelongingInput)},
  };
  // The null record tells readers there are no fields to walk.
  selfDecodingType = {"selfDecoding", nullptr};
}

}  // namespace velkin::store
