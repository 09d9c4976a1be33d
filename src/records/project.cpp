/*
 * Describes, as compile-time tables, what a caller may send to list, create, edit and archive
 * projects, to save and start project templates, and to manage milestones and dependencies between
 * pieces of work. Tables of FieldDef entries are wrapped in named RecordDef objects, whose
 * addresses go into one list of tool inputs and one of nested records, both read through spans. An
 * entry with no option is required, OmitEmpty marks an optional one, and OmitZero comes with patch
 * where omission must keep the saved value. The two listing records take no work session; the
 * other inputs embed WorkSessionArg. Rules that join several entries, such as one key needing
 * another, are held in the descriptions alone.
 */
#include "records/project.h"

#include "records/common_fields.h"
#include "records/shared.h"

namespace velkin::core::records {

namespace {

// Fields that several of these records hold word for word.
constexpr FieldDef projectIDField = {
    .key = "project_id", .member = "ProjectID", .type = FieldType::Text,
    .description = "Project ID from list_projects or a saved write."};
// Shared by the edit and archive tables. Templates and milestones have revisions of their own, so
// their tables spell out a separate expected_revision entry and must not take this one.
constexpr FieldDef projectRevisionField = {
    .key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
    .description = "Current project revision. Reread on conflict."};

// assignment and assigned_to overlap but are not the same. For a user with three Personal projects
// and two shared ones assigned to them, assignment mine gives five, while assigned_to with their
// own id gives two. assigned_to cannot be joined with mine or unassigned. An unknown membership
// gives an empty page, so an empty result can mean either that nothing matched or that the user is
// not in that workspace.
constexpr FieldDef projectQueryFields[] = {
    {.key = "statuses", .member = "Statuses", .type = FieldType::TextList,
     .option = JsonOption::OmitEmpty,
     .description = "Statuses to include: active, paused or completed. Omit for all three."},
    {.key = "include_archived", .member = "IncludeArchived", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Include archived projects and archived milestones, labeled archived; default false."},
    {.key = "query", .member = "Query", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Literal case-insensitive search over name and description, at most 200 characters."},
    pageLimitField,
    pageCursorField,
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Only projects in this workspace, an id from list_workspaces. A workspace the user is not in returns an empty page."},
    {.key = "assignment", .member = "Assignment", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "mine: the user's Personal projects and shared projects assigned to them; unassigned: shared projects with no assignee; anyone (the default) adds no filter. A project read with include_out_of_reach is never mine."},
    {.key = "assigned_to", .member = "AssignedTo", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Only projects assigned to this member, an account_id from list_workspace_members: with it, answer what a member is responsible for, never by counting a page. For the user's own id it lists the projects assigned to them and not their Personal projects, which assignment mine includes. Not with assignment mine or unassigned. An account the user shares no workspace with gives an empty page."},
    {.key = "include_out_of_reach", .member = "IncludeOutOfReach", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also list projects the user created in workspaces they left or that were archived, labeled workspace_access; they can read and move them, not edit them there. Also lists projects the user created and now reads only as their creator, such as one private without them (project_access none): readable, not editable."},
};

// Of the entries written out here only name and request_key are required. There is no revision, as
// the project does not exist yet, so request_key is what marks a retry: the same key repeats the
// creation, and a new key asks for another project. The three newWork entries are shared
// definitions copied in by value, so their wording is changed at their source, not here.
constexpr FieldDef createProjectInputFields[] = {
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .description = "Project name, 1 to 200 characters; a project needs only a name."},
    {.key = "description", .member = "Description", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional purpose or context, at most 4000 characters. Everyone who reads the project reads it, so pass it only when the person supplied or accepted the wording: otherwise create the project by name and offer the wording in your reply."},
    {.key = "start_date", .member = "StartDate", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Optional civil start date YYYY-MM-DD; it may be in the future."},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this creation, 1 to 128 characters. Reuse exactly on retries; use a new key for a new project."},
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "OPTIONAL. Omit it to create the project in the user's Personal workspace; set it only when the user names a shared workspace, with an id from list_workspaces."},
    newWorkPrivateField,
    newWorkShareWithField,
    newWorkCategoryField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Four patches framed by the project ID and its revision. Sending only status paused keeps the
// name, description and start date as they are. null clears description and start_date, but name
// cannot be cleared and status offers no null, so the patch flag alone does not promise that null
// works. The workspace is not among the entries, so this record cannot move a project.
constexpr FieldDef projectEditInputFields[] = {
    projectIDField,
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New name, 1 to 200 characters. Omitted preserves; cannot be cleared."},
    {.key = "description", .member = "Description", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New description, at most 4000 characters. null clears; omitted preserves. Every member of a shared workspace reads it, so pass it only when the person supplied or accepted the wording."},
    {.key = "status", .member = "Status", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "active, paused or completed. Omitted preserves. A status change never changes tasks or milestones."},
    {.key = "start_date", .member = "StartDate", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New YYYY-MM-DD start date. null clears; omitted preserves."},
    projectRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// archived is required, so restoring takes an explicit false. Archiving a project leaves its tasks
// and milestones alone, which differs from archiving a milestone, where the live tasks go with it.
constexpr FieldDef projectArchiveInputFields[] = {
    projectIDField,
    {.key = "archived", .member = "Archived", .type = FieldType::Boolean,
     .description = "True to archive, false to restore. Tasks and milestones are untouched; restore is lossless."},
    projectRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Meant to be called twice. The first call sets preview and returns an outline_key for each answer
// about done tasks; the second sends the key of the accepted answer with the same choices.
// Previewing with dates relative and then saving with dates none is refused, because a choice
// changed after the key was made. request_key is required in both calls, though a preview does not
// use it up. project_id is written out instead of taking projectIDField because any readable
// project is allowed.
constexpr FieldDef saveTemplateInputFields[] = {
    {.key = "project_id", .member = "ProjectID", .type = FieldType::Text,
     .description = "The project to save, an id from list_projects: any project the user can read."},
    {.key = "template_id", .member = "TemplateID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Save over this template as its next version, an id from list_templates, with expected_revision; omit it for a new template."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "The template's revision from list_templates, with template_id."},
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "A new template's library, a workspace id from list_workspaces where the user manages templates; omit it for the project's own workspace. Not with template_id."},
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The template's name, 1 to 200 characters; a new template defaults to the project's name, and a save over keeps the template's unless name is given."},
    {.key = "anchor_date", .member = "AnchorDate", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The YYYY-MM-DD the template's dates count from, as the user names it: needed when the project has a start or due date, refused when it has none or with dates none."},
    {.key = "anchor_name", .member = "AnchorName", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "What anchor_date is, 1 to 60 characters, for example publish date."},
    {.key = "dates", .member = "Dates", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "relative (the default) keeps the start and due dates as days from anchor_date; none leaves every date out."},
    {.key = "preview", .member = "Preview", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "True returns the outline of what the template would hold, with an outline_key per answer, and saves nothing. Call it before every save and show the user the outline."},
    {.key = "outline_key", .member = "OutlineKey", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The outline_key the preview gave for the answer the user signed off. A save without it, or after the project, the template or a choice changed, is refused: show the outline again."},
    {.key = "done_tasks", .member = "DoneTasks", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Only for a project with done tasks, and only as the user answers: include copies them as not started; leave_out keeps the open tasks alone. When fits is false, only leave_out saves. Cancelled tasks are never copied."},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this save, 1 to 128 characters. A preview neither looks it up nor keeps it, so the save after it may use the same key. Reuse exactly on retries."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// One record serves two reads: without template_id it lists templates, and with it the call
// returns that template and its outline. The page size has an entry of its own, not
// pageLimitField, with 25 as both the maximum and the default, so 0 and omission both give 25.
constexpr FieldDef templateListInputFields[] = {
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Only this library: a workspace id from list_workspaces, the user's Personal workspace or a shared one."},
    {.key = "template_id", .member = "TemplateID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Read one template, an id from a list, with its outline: stages, tasks, documents and every blank with its hint."},
    {.key = "include_archived", .member = "IncludeArchived", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also list archived templates."},
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum 1 to 25; omit or 0 for 25. has_more says more matched: pass next_cursor as cursor for the next page."},
    pageCursorField,
};

// version guards against starting something the user has not seen: if the list gave version 3 and
// version 4 has since been saved, sending 3 is a conflict, while omitting it starts 4. anchor_date
// depends on the template, needed for a dated one and refused otherwise, so it can only be marked
// optional. private also sets absent, since leaving it out differs from false: a private template
// requires an answer, and other templates start open without one. The template's people are not
// carried over, so share_with must name them again.
constexpr FieldDef startTemplateInputFields[] = {
    {.key = "template_id", .member = "TemplateID", .type = FieldType::Text,
     .description = "The template to start, an id from list_templates."},
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .description = "The new project's name, 1 to 200 characters, as the user gives it."},
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The shared workspace to start it in, an id from list_workspaces; omit it for the user's Personal workspace."},
    {.key = "anchor_date", .member = "AnchorDate", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The YYYY-MM-DD the template's dates count from, as the user gives it: needed for a dated template, refused for one without dates."},
    {.key = "blanks", .member = "Blanks", .type = FieldType::RecordList,
     .option = JsonOption::OmitEmpty,
     .description = "The values of the template's blanks, at most 50, one for each blank; a blank not given stays as written in the project.",
     .nested = &TemplateBlankValue},
    {.key = "version", .member = "Version", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "The version list_templates gave; omit it to start the latest. With it, a start after a newer version was saved is a conflict: read the template again."},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this start, 1 to 128 characters. Reuse exactly on retries: a retry returns the same project."},
    {.key = "private", .member = "Private", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty, .absent = true,
     .description = "Who reads the new project. Required when the template is private: true makes the project private, read by the user, the people in share_with and the owners; false opens it to the team. Ask the user first, suggesting the template's people. For a template that is not private, omit it to start the project open."},
    {.key = "share_with", .member = "ShareWith", .type = FieldType::RecordList,
     .option = JsonOption::OmitEmpty,
     .description = "People who read the new project besides the user and the owners, each {account_id, level} from list_workspace_members, level read or write, at most 50. A template's people are never copied: name each one here. With private true and nobody named, only the user and the owners read it.",
     .nested = &AccessShare},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The revision is that of the template, the same number that SaveTemplateInput takes when it saves
// over one. All three entries are required, so a restore has to say false.
constexpr FieldDef templateArchiveInputFields[] = {
    {.key = "template_id", .member = "TemplateID", .type = FieldType::Text,
     .description = "The template, an id from list_templates."},
    {.key = "archived", .member = "Archived", .type = FieldType::Boolean,
     .description = "True archives the template; false restores it."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "The template's revision from list_templates."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Nested in the blanks list of StartTemplateInput. Both entries are required and a value has at
// least one character, so a blank the user does not fill is left out of the list, not sent with
// empty text; it then stays as written in the project.
constexpr FieldDef templateBlankValueFields[] = {
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .description = "The blank's name as list_templates gives it."},
    {.key = "value", .member = "Value", .type = FieldType::Text,
     .description = "The user's value, 1 to 500 characters, with no {{, }} or control character."},
};

// Creates or edits, depending on milestone_id. Because one table serves both, name is only a patch
// here even though creating needs it, and expected_revision is optional even though editing needs
// it. sort_order must be a patch because 0 is a real position: on an edit, 0 moves the milestone
// to the lowest position, while omission keeps the old one. Names are compared ignoring case among
// live milestones, so Beta and beta cannot both be live in one project.
constexpr FieldDef milestoneSaveInputFields[] = {
    {.key = "project_id", .member = "ProjectID", .type = FieldType::Text,
     .description = "The milestone's project ID."},
    {.key = "milestone_id", .member = "MilestoneID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Omit to create a milestone; set to edit that milestone of the project."},
    {.key = "name", .member = "Name", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Milestone name, 1 to 200 characters, unique among the project's live milestones ignoring case. Required to create; omitted preserves on edit."},
    {.key = "sort_order", .member = "SortOrder", .type = FieldType::Integer,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "Position among the project's milestones, 0 to 10000; lower comes first. Defaults to 0 on create; omitted preserves on edit."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Current milestone revision when editing; omit or 0 to create."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Archiving reaches into the tasks. With four live tasks and one that was archived earlier, true
// puts away the four and false brings back those four; the fifth stays archived. project_id is not
// needed, because the milestone ID is enough to find it.
constexpr FieldDef milestoneArchiveInputFields[] = {
    {.key = "milestone_id", .member = "MilestoneID", .type = FieldType::Text,
     .description = "Milestone ID from list_projects or a saved write."},
    {.key = "archived", .member = "Archived", .type = FieldType::Boolean,
     .description = "True archives the milestone and every live task in it; false restores the milestone and only the tasks its archive put away."},
    {.key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
     .description = "Current milestone revision. Reread on conflict."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The four ID entries form two pairs, and a call fills exactly one of each, which allows task on
// task, task on project, project on task and project on project. Each is marked optional because
// no single one is needed in every case; the descriptions state the rule. remove omitted or false
// adds the dependency, so removing has to be asked for. The record carries no revision and no
// request key.
constexpr FieldDef workDependencyInputFields[] = {
    {.key = "dependent_task_id", .member = "DependentTaskID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The task that waits. Supply exactly one dependent."},
    {.key = "dependent_project_id", .member = "DependentProjectID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The project that waits. Supply exactly one dependent."},
    {.key = "prerequisite_task_id", .member = "PrerequisiteTaskID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The task it waits on. Supply exactly one prerequisite."},
    {.key = "prerequisite_project_id", .member = "PrerequisiteProjectID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The project it waits on. Supply exactly one prerequisite."},
    {.key = "remove", .member = "Remove", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "True removes the dependency; omitted or false adds it."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

}  // namespace

// constinit requires each record to be built at compile time, so a table entry that needed code at
// startup would stop the build instead of causing trouble with initialization order between files.
// The pointers in the tables, such as those to WorkSessionArg, still work because addresses of
// static objects are constants.
constinit const RecordDef ProjectQuery{"ProjectQuery", projectQueryFields};
constinit const RecordDef CreateProjectInput{"CreateProjectInput", createProjectInputFields};
constinit const RecordDef ProjectEditInput{"ProjectEditInput", projectEditInputFields};
constinit const RecordDef ProjectArchiveInput{"ProjectArchiveInput", projectArchiveInputFields};
// expected_revision in this record is optional, unlike in ProjectArchiveInput, since a new
// template has no revision to give.
constinit const RecordDef SaveTemplateInput{"SaveTemplateInput", saveTemplateInputFields};
constinit const RecordDef TemplateListInput{"TemplateListInput", templateListInputFields};
// Depends on two nested records: TemplateBlankValue, defined below, and AccessShare, which is
// defined elsewhere.
constinit const RecordDef StartTemplateInput{"StartTemplateInput", startTemplateInputFields};
constinit const RecordDef TemplateArchiveInput{"TemplateArchiveInput", templateArchiveInputFields};
// Defined after the table that points at it, which works because that table needs the address and
// not the contents. It goes into the nested list below, not among the tool inputs.
constinit const RecordDef TemplateBlankValue{"TemplateBlankValue", templateBlankValueFields};
// Shares its work session and revision pattern with the other writes, but is the one record here
// that uses both OmitEmpty and patch entries to cover two operations.
constinit const RecordDef MilestoneSaveInput{"MilestoneSaveInput", milestoneSaveInputFields};
constinit const RecordDef MilestoneArchiveInput{"MilestoneArchiveInput", milestoneArchiveInputFields};
constinit const RecordDef WorkDependencyInput{"WorkDependencyInput", workDependencyInputFields};

namespace {

// Defining a record does not publish it: it must also be added here for projectInputRecords to
// return it. The list follows the order of the definitions, with TemplateBlankValue left out
// because callers reach it only through the blanks list.
constexpr const RecordDef* inputRecords[] = {
    &ProjectQuery, &CreateProjectInput, &ProjectEditInput, &ProjectArchiveInput, &SaveTemplateInput,
    &TemplateListInput, &StartTemplateInput, &TemplateArchiveInput, &MilestoneSaveInput,
    &MilestoneArchiveInput, &WorkDependencyInput,
};

// For records defined in this file that appear inside another one. AccessShare and WorkSessionArg
// are used by the tables too but belong elsewhere, so they are not listed.
constexpr const RecordDef* nestedRecords[] = {
    &TemplateBlankValue,
};

}  // namespace

// inputRecords is the array of this file, as unnamed namespaces keep it apart from the array of
// the same name in plan.cpp. The span points at constant storage that lasts for the whole run, so
// it can be kept without copying.
std::span<const RecordDef* const> projectInputRecords() { return inputRecords; }
// Returned apart from the inputs so that a reader can tell records a caller sends directly from
// those that occur only inside them.
std::span<const RecordDef* const> projectNestedRecords() { return nestedRecords; }

}  // namespace velkin::core::records
