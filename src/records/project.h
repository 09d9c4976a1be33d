// Input records of projects, project templates, milestones and work dependencies.
#pragma once

#include <span>

#include "records/record.h"

namespace velkin::core::records {

extern const RecordDef ProjectQuery;           // list_projects
extern const RecordDef CreateProjectInput;     // create_project
extern const RecordDef ProjectEditInput;       // update_project
extern const RecordDef ProjectArchiveInput;    // set_project_archived
extern const RecordDef SaveTemplateInput;      // save_as_template
extern const RecordDef TemplateListInput;      // list_templates
extern const RecordDef StartTemplateInput;     // start_from_template
extern const RecordDef TemplateArchiveInput;   // set_template_archived
extern const RecordDef TemplateBlankValue;     // nested
extern const RecordDef MilestoneSaveInput;     // save_project_milestone
extern const RecordDef MilestoneArchiveInput;  // set_project_milestone_archived
extern const RecordDef WorkDependencyInput;    // set_work_dependency

// The records in their order: the tool inputs, and the records nested in them.
std::span<const RecordDef* const> projectInputRecords();
std::span<const RecordDef* const> projectNestedRecords();

}  // namespace velkin::core::records
