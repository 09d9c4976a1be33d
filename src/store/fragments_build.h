// The build steps of the activity, assignment, category and note, and export fragments: each
// builds the package values its builders read and adds every value to the registry. Run in this
// order inside buildStore, after the refusal vocabulary; the export step needs setMailKinds first.
#pragma once

namespace velkin::store {

void buildActivityValues();
void buildAssignmentValues();
void buildCategoryNoteValues();
void buildExportValues();

}  // namespace velkin::store
