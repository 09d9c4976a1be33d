// Fields that several input records hold word for word.
#pragma once

#include "records/record.h"
#include "records/shared.h"

namespace velkin::core::records {

// The cursor continues one particular query, so changing another argument between pages breaks the
// sequence it belongs to.
inline constexpr FieldDef pageCursorField = {
    .key = "cursor", .member = "Cursor", .type = FieldType::Text,
    .option = JsonOption::OmitEmpty,
    .description = "The next_cursor of the previous page, unchanged, with the same other arguments; omit for the first page."};
// Zero and omitted mean the same, so the field does not set absent. With 120 matches and no limit,
// the pages hold 50, 50 and 20 rows.
inline constexpr FieldDef pageLimitField = {
    .key = "limit", .member = "Limit", .type = FieldType::Integer,
    .option = JsonOption::OmitEmpty,
    .description = "Maximum results, 1 to 100. Omit or use 0 for 50. has_more says more matched: pass next_cursor as cursor for the next page."};
// The one field of this header that sets absent.
inline constexpr FieldDef newWorkPrivateField = {
    .key = "private", .member = "Private", .type = FieldType::Boolean,
    .option = JsonOption::OmitEmpty, .absent = true,
    .description = "Only in a shared workspace: true makes the new work private, read only by the user, the people it is assigned to, the people in share_with and the owners. Omit it to leave the work open to whoever reads its place there."};
// Only the address of AccessShare is needed here, which is a constant even though the record is
// defined elsewhere. Each list element takes that record's shape.
inline constexpr FieldDef newWorkShareWithField = {
    .key = "share_with", .member = "ShareWith", .type = FieldType::RecordList,
    .option = JsonOption::OmitEmpty,
    .description = "Only in a shared workspace: people to share the new work with, each {account_id, level} from list_workspace_members, level read or write, at most 50. With private they are its only readers besides the user and the owners; without it they are added to the people who read its place.",
    .nested = &AccessShare};
// Filing happens in the same call that creates the work. For a task in a project the project's
// category counts, so this stays out.
inline constexpr FieldDef newWorkCategoryField = {
    .key = "category_id", .member = "CategoryID", .type = FieldType::Text,
    .option = JsonOption::OmitEmpty,
    .description = "Only in a shared workspace: a live category of that workspace from list_workspace_categories, which the new work is filed in by this call. A category the user cannot read is not found. A task in a project shows its project's category and takes none."};

}  // namespace velkin::core::records
