/*
 * Defines the input records of the document tools as constant tables. Each field array lists the
 * JSON key, member, type and description of its fields, a RecordDef ties the array to a name, and
 * two spans hand the records out, those for whole inputs apart from the one used inside another.
 * Limits such as 16000 characters stand only in the description text, so editing a number here
 * changes what callers are told and no check in these tables. The seven records that change
 * something end with the embedded WorkSessionArg; the list, read and change queries leave it out.
 */
#include "records/document.h"

#include "records/shared.h"

namespace velkin::core::records {

namespace {

// Fields that several of these records hold word for word.
constexpr FieldDef documentIDField = {
    .key = "document_id", .member = "DocumentID", .type = FieldType::Text,
    .description = "Document ID from list_documents or an earlier result; never guessed."};
// Held by update, replace, archive and revert, which act on a state the caller has already seen.
// If the document has moved from revision 7 to 8 since that read, sending 7 is a conflict, and the
// caller must read again before retrying.
constexpr FieldDef documentRevisionField = {
    .key = "expected_revision", .member = "ExpectedRevision", .type = FieldType::Integer,
    .description = "Current revision of the document, from a read or the last result. Reread on conflict."};

// The filters narrow by different things: workspace_id covers every document in a workspace, while
// belongs_to_kind workspace covers only those placed on the workspace itself. Kind none is the one
// kind that goes without belongs_to_id. The limit is written out here instead of using a common
// page field because a query lowers both the default and the maximum to 20.
constexpr FieldDef documentListInputFields[] = {
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Only documents in this workspace, an id from list_workspaces. A workspace the user is not in returns an empty page."},
    {.key = "belongs_to_kind", .member = "BelongsToKind", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "project, task, routine, goal or category, with belongs_to_id: only documents that belong to that item itself (a project's list leaves out the documents of its tasks). workspace, with the workspace's id: only documents made to belong to the workspace as a whole, not every document in it, which is workspace_id. none, without an id: only documents that belong to nothing, which outside the user's Personal are their own, those shared with them and, for an owner, anyone's."},
    {.key = "belongs_to_id", .member = "BelongsToID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The place's ID from a read, with belongs_to_kind; for kind workspace, the workspace's id. Omit it with none."},
    {.key = "format", .member = "Format", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "markdown or csv; omit for both."},
    {.key = "query", .member = "Query", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Literal search of titles and contents, ignoring capitals, at most 200 characters; % and _ mean themselves. A piece of a word matches: search the part you are sure of, one distinctive word or an exact phrase. With a query at most 20 rows come back."},
    {.key = "include_archived", .member = "IncludeArchived", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also list archived documents, each labeled archived_at: say that one is archived whenever you mention it and treat it as history. Use it when the user asks for something they put away. get_document reads an archived document by id with no flag."},
    {.key = "include_out_of_reach", .member = "IncludeOutOfReach", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also list documents the user created and no longer reads through a place: in workspaces they left, were removed from or that are archived (workspace_access), and ones they now read only as their creator in workspaces they still belong to (access none). They can read those as they are now and cannot change them there."},
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum rows, 1 to 100 (1 to 20 with a query). Omit or use 0 for 50 (20 with a query). has_more says more exist: pass next_cursor as cursor for older rows or to search further."},
    {.key = "cursor", .member = "Cursor", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "next_cursor of the previous result, unchanged, with the same other arguments, to read older rows or to search further. A document that changes while you page can be missed or seen twice."},
};

// A long document is read in parts by following next_offset. One of 40000 characters at the
// default size takes three calls, at offsets 0, 16000 and 32000; its last 2000 characters start at
// offset 38000. If the document changes in between, at_revision keeps the later parts on the
// content of the first one. That argument goes with neither query nor include_references.
constexpr FieldDef documentReadInputFields[] = {
    documentIDField,
    {.key = "offset", .member = "Offset", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Characters to skip before the part: 0 or omitted for the start, then next_offset of the part before. To read the end of a long document, pass its characters less the size you want. Every position of a document counts characters, never bytes."},
    {.key = "max_characters", .member = "MaxCharacters", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Largest part, 200 to 16000 characters; 0 or omitted means 16000. Ask for less when the context is small or the text is not plain ASCII."},
    {.key = "query", .member = "Query", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "Literal text to find, ignoring capitals, at most 200 characters: the part then starts at the line of the first match at or after offset (at the match itself when its line is longer than a part), and match_found false means none follows. Not with at_revision."},
    {.key = "at_revision", .member = "AtRevision", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Read the content as it was after this earlier change, a revision from list_document_changes; 0 or omitted reads the content as it is now. The facts beside it are the document's current ones. Pass the first part's revision to finish reading a document that changed while you read it."},
    {.key = "include_references", .member = "IncludeReferences", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also return references: outgoing, the titles this document refers to with [[Title]], each with the id of the document that title leads to for the user, or an empty id when no document they can read carries it now (unwritten, archived or not theirs to read: never said which); backlinks, the documents they can read that refer to this one (at most 100; backlinks_has_more); and journal_mentions, the dates of the user's own journal entries that name it, shown to nobody else. Not with at_revision."},
};

// Title, format and request_key set no option, since a document cannot be created without them.
// Format appears in no update table because it is fixed at creation. The key makes a retry return
// the document already saved instead of a second one. A text of 40000 characters goes in as 16000
// here, then appends of 16000 and 8000, each with its own key. The sentence on [[Title]]
// references is repeated in the update, append and replace tables, so a change to it belongs in
// all four.
constexpr FieldDef documentCreateInputFields[] = {
    {.key = "title", .member = "Title", .type = FieldType::Text,
     .description = "The title, 1 to 200 characters, kept as given but for spaces at its ends: a specific noun phrase that names the topic (\"Starter feeding schedule\", not \"Notes\"), since the title is how the document is found. It needs no .md or .csv ending. Titles are not unique. A title that holds [, ] or | cannot be referred to from another document."},
    {.key = "format", .member = "Format", .type = FieldType::Text,
     .description = "markdown or csv. Required, never guessed and never changed afterwards: ask when the user has not said and the content does not show it."},
    {.key = "content", .member = "Content", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The content, or its first part: 0 to 16000 characters in this call, saved exactly as sent, line endings too. A csv content must be a readable table: fields separated by commas; a field holding a comma, a quote or a line break in quotes, a quote inside it doubled; the first line is the header; rows of another length are counted (ragged_rows), not refused. Text outside plain ASCII takes more room: when a call returns no tool result, see request_key. In markdown, refer to another document by its exact title as [[Title]] or [[Title|words shown]], outside code: each reader is led to the document of that title they can read; a title nobody has written yet waits for one. At most 50 are kept."},
    {.key = "workspace_id", .member = "WorkspaceID", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The workspace it is saved in, an id from list_workspaces; omit for the user's Personal workspace. Omit it with belongs_to, which fixes the workspace; when both are given they must agree."},
    {.key = "belongs_to", .member = "BelongsTo", .type = FieldType::RecordList,
     .option = JsonOption::OmitEmpty,
     .description = "Up to 20 places the document belongs to, each {kind, id}: kind project, task, routine, goal or category by its id, or kind workspace with a shared workspace's id. All in one workspace, each one the user can change, archived or not. Whoever reads a place reads the document and its history: a private place is read by its people and the owners, a task in a project as the project is, any other by every member but a viewer or its private category's people, and by its shares. Omit it only in Personal. Kind private with the workspace's id, alone, on the user's word: the user's and its owners'. A document the user created goes with a place they move to another workspace when it belongs nowhere else.",
     .nested = &DocumentPlaceInput},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this creation, 1 to 128 characters. After a call with no tool result send the same call again with the same key: the saved document comes back (replayed true) and nothing is created twice. Only when that too returns nothing was the request too large: then send a smaller first part, with a new key."},
    {.key = "private", .member = "Private", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty, .absent = true,
     .description = "Only in a shared workspace: true makes the document private, read only by the user, the people in share_with and the owners, wherever it is placed. With no belongs_to it is the user's and the owners' until shared."},
    {.key = "share_with", .member = "ShareWith", .type = FieldType::RecordList,
     .option = JsonOption::OmitEmpty,
     .description = "Only in a shared workspace: people to share the document with, each {account_id, level} from list_workspace_members, level read or write, at most 50. With private they are its only readers besides the user and the owners; without it they are added to the people who read its places.",
     .nested = &AccessShare},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Title and content are patches: OmitZero with patch goes with the rule that an omitted field
// preserves what is saved, while empty content is refused and not taken as omitted. Content
// replaces the whole text, so it suits only documents of at most 16000 characters; one of 20000
// has to be changed through append or replace.
constexpr FieldDef documentUpdateInputFields[] = {
    documentIDField,
    documentRevisionField,
    {.key = "title", .member = "Title", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New title, 1 to 200 characters. Omitted preserves. A title that holds [, ] or | cannot be referred to from another document."},
    {.key = "content", .member = "Content", .type = FieldType::Text,
     .option = JsonOption::OmitZero, .patch = true,
     .description = "New whole content, 1 to 16000 characters, saved exactly as sent; only for a document whose saved content is itself at most 16000 characters, and only when all of it is rewritten. Omitted preserves; empty is refused. A csv content must be a readable table under its header line. In markdown, refer to another document by its exact title as [[Title]] or [[Title|words shown]], outside code: each reader is led to the document of that title they can read; a title nobody has written yet waits for one. At most 50 are kept."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// There is no expected revision here, because an addition does not depend on which text the caller
// last read. The request key guards against adding the same text twice: the same call with the
// same key reports replayed true. Join adds only missing line breaks, so with blank_line a text
// that already ends in an empty line gets no second one.
constexpr FieldDef documentAppendInputFields[] = {
    documentIDField,
    {.key = "content", .member = "Content", .type = FieldType::Text,
     .description = "The addition, 1 to 16000 characters, not blank, saved exactly as sent. For csv: whole rows of the table in the header's column order, readable on their own. Text outside plain ASCII takes more room in a request: request_key says what to do when a call returns no tool result. In markdown, refer to another document by its exact title as [[Title]] or [[Title|words shown]], outside code: each reader is led to the document of that title they can read; a title nobody has written yet waits for one. At most 50 are kept."},
    {.key = "request_key", .member = "RequestKey", .type = FieldType::Text,
     .description = "Unique key for this addition, 1 to 128 characters. After a call with no tool result send the same call again with the same key: replayed true says the text was already there. Only when that too returns nothing was the request too large: then send smaller parts, each with a new key."},
    {.key = "join", .member = "Join", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "For markdown: blank_line (the default) starts the addition after one empty line, line_break on a new line, none exactly where the content ends; only line breaks that are missing are added. Use none to continue a long text cut between two lines. Omit for csv."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The passage is found by its text and not by a position, so it must occur exactly once; zero or
// two matches leave no single place to change. New_text sets no option because an empty value has
// a meaning, deletion, and must not pass for a forgotten field. Both texts share one limit: an
// old_text of 10000 characters leaves 6000 for new_text.
constexpr FieldDef documentReplaceInputFields[] = {
    documentIDField,
    documentRevisionField,
    {.key = "old_text", .member = "OldText", .type = FieldType::Text,
     .description = "The passage to replace, copied exactly from the document: every character, capital, space and line break. At least 3 characters and not only spaces and line breaks; it must occur exactly once, so include enough of the text around it. Read the document first unless you are replacing text you just wrote. In csv, send a whole row with the line break before it and the one after it (the last row often has only the one before)."},
    {.key = "new_text", .member = "NewText", .type = FieldType::Text,
     .description = "The text that takes its place; only this one passage changes. Required: an empty text deletes the passage. With old_text at most 16000 characters together. In csv, give it the same line breaks as old_text, or two rows become one. In markdown, refer to another document by its exact title as [[Title]] or [[Title|words shown]], outside code: each reader is led to the document of that title they can read; a title nobody has written yet waits for one. At most 50 are kept."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Archived has no option because false is a real request, to restore the document, and must be
// told apart from a missing value.
constexpr FieldDef documentArchiveInputFields[] = {
    documentIDField,
    {.key = "archived", .member = "Archived", .type = FieldType::Boolean,
     .description = "True archives the document, false restores it."},
    documentRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Unlike archived above, remove may be left out, since false and omitted both mean that the
// document belongs to the place. The call names one place at a time and takes no revision or
// request key. The JSON keys carry a place_ prefix while the members stay Kind and ID, so neither
// name can be worked out from the other.
constexpr FieldDef documentBelongingInputFields[] = {
    documentIDField,
    {.key = "place_kind", .member = "Kind", .type = FieldType::Text,
     .description = "project, task, routine, goal or category, or workspace for the document's own shared workspace as a whole."},
    {.key = "place_id", .member = "ID", .type = FieldType::Text,
     .description = "The place's ID from a read; for place_kind workspace, the workspace's id."},
    {.key = "remove", .member = "Remove", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "True takes the document out of that place; omitted or false makes it belong there."},
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// The limits shrink with include_text because each change can then carry two texts of up to 2000
// characters: four changes with both come to 16000 characters on a page.
constexpr FieldDef documentChangeQueryFields[] = {
    documentIDField,
    {.key = "limit", .member = "Limit", .type = FieldType::Integer,
     .option = JsonOption::OmitEmpty,
     .description = "Maximum changes, 1 to 50 (1 to 4 with include_text). Omit or use 0 for 20 (4 with include_text). has_more says older changes exist: pass next_cursor as cursor for them."},
    {.key = "cursor", .member = "Cursor", .type = FieldType::Text,
     .option = JsonOption::OmitEmpty,
     .description = "The next_cursor of the previous page, unchanged, with the same other arguments, to read older changes."},
    {.key = "include_text", .member = "IncludeText", .type = FieldType::Boolean,
     .option = JsonOption::OmitEmpty,
     .description = "Also return, for each change, up to 2000 characters of the text it removed (removed_text) and, for a passage replacement or a rewrite, of the text put in its place (added_text); removed_text_shortened and added_text_shortened say when a text was cut."},
};

// Two revisions with different roles: to_revision picks the content to bring back,
// expected_revision is the current one. At revision 9, undoing change 7 means to_revision 6 and
// expected_revision 9, and changes 8 and 9 leave the content as well.
constexpr FieldDef documentRevertInputFields[] = {
    documentIDField,
    {.key = "to_revision", .member = "ToRevision", .type = FieldType::Integer,
     .description = "The revision whose content comes back, from list_document_changes: every change after it leaves the content. To undo change n, pass n minus 1."},
    documentRevisionField,
    {.key = "", .member = "WorkSessionArg", .type = FieldType::Embedded, .nested = &WorkSessionArg},
};

// Element of belongs_to in the create input. Kind private is offered here but not in the belonging
// input; it must be the only element and takes the shared workspace's id.
constexpr FieldDef documentPlaceInputFields[] = {
    {.key = "kind", .member = "Kind", .type = FieldType::Text,
     .description = "project, task, routine, goal, category or workspace; or private, alone in the list."},
    {.key = "id", .member = "ID", .type = FieldType::Text,
     .description = "The place's ID from a read; for kind workspace or private, the shared workspace's id."},
};

}  // namespace

// With constinit the build fails if a record cannot be set up at compile time, so code that runs
// during static initialization can already read these tables.
constinit const RecordDef DocumentListInput{"DocumentListInput", documentListInputFields};
constinit const RecordDef DocumentReadInput{"DocumentReadInput", documentReadInputFields};
constinit const RecordDef DocumentCreateInput{"DocumentCreateInput", documentCreateInputFields};
constinit const RecordDef DocumentUpdateInput{"DocumentUpdateInput", documentUpdateInputFields};
constinit const RecordDef DocumentAppendInput{"DocumentAppendInput", documentAppendInputFields};
constinit const RecordDef DocumentReplaceInput{"DocumentReplaceInput", documentReplaceInputFields};
constinit const RecordDef DocumentArchiveInput{"DocumentArchiveInput", documentArchiveInputFields};
constinit const RecordDef DocumentBelongingInput{"DocumentBelongingInput", documentBelongingInputFields};
constinit const RecordDef DocumentChangeQuery{"DocumentChangeQuery", documentChangeQueryFields};
constinit const RecordDef DocumentRevertInput{"DocumentRevertInput", documentRevertInputFields};
// The create table takes this record's address further up, which needs only a declaration; the
// definition may follow.
constinit const RecordDef DocumentPlaceInput{"DocumentPlaceInput", documentPlaceInputFields};

namespace {

// The span returns the records in this order. A new input record has to be added here as well as
// defined above, or callers of documentInputRecords will not see it.
constexpr const RecordDef* inputRecords[] = {
    &DocumentListInput, &DocumentReadInput, &DocumentCreateInput, &DocumentUpdateInput, &DocumentAppendInput,
    &DocumentReplaceInput, &DocumentArchiveInput, &DocumentBelongingInput, &DocumentChangeQuery,
    &DocumentRevertInput,
};

// AccessShare is also nested in the create input but is not listed, as it is not defined among the
// document records.
constexpr const RecordDef* nestedRecords[] = {
    &DocumentPlaceInput,
};

}  // namespace

// The span points at a static array, so it stays valid for the whole run and the caller frees
// nothing.
std::span<const RecordDef* const> documentInputRecords() { return inputRecords; }
std::span<const RecordDef* const> documentNestedRecords() { return nestedRecords; }

}  // namespace velkin::core::records
