/*
 * Looks up the words that tell a caller what to run after the server refuses a command. Two
 * constant tables hold them, one keyed by the reason of the refusal and one by the kind of item
 * that has to be read again, and both lookups go through one template that scans from the top. The
 * returned views point at string literals, so they stay valid for the whole run. A key without a
 * row gives an empty view, which a caller has to take as "no hint".
 */
#include "cli/failures/hints.h"

namespace velkin::cli {
namespace {

// A hint starts in lower case and ends without a full stop; the tests check the ending.
// Placeholders such as <id> are returned as they stand, for the reader to fill in. Give a reason
// one row only: the scan stops at the first match, so a second row would never be read. Adding a
// row means changing the count in the header and in the tests, which also pin the first and last
// reasons.
constexpr ReasonHint reasons[] = {
    {"assignee_not_member",
     "run velkin workspace members --workspace-id <id> and choose an active member"},
    {"assignee_no_access",
     "run velkin workspace members --workspace-id <id>, with --project-id <id> for a project or a task in one, and choose someone who can change the work, or ask an owner to let them change it with velkin access set"},
    {"addressee_not_member",
     "run velkin workspace members --workspace-id <id> and address only active members"},
    {"addressee_cannot_see",
     "run velkin workspace members --workspace-id <id> --project-id <id> and address only members who read the item"},
    {"use_other_tool",
     "change review content with velkin review save"},
    {"review_finished",
     "run velkin review reopen first"},
    {"review_day_taken",
     "archive the other review of that day with velkin journal archive --entry-id <id> first"},
    {"restore_first",
     "restore it first with the restore verb of its noun, such as velkin task restore"},
    {"parent_archived",
     "run velkin routine restore first"},
    {"crossing_dependencies",
     "remove each dependency the message names with velkin dependency clear first"},
    {"last_owner",
     "make another member an owner first with velkin workspace role --account-id <id> --role owner, or archive the workspace with velkin workspace archive"},
    {"task_in_project",
     "detach it with velkin task edit --project-id \"\", or move the project with velkin project move"},
    {"limit_reached",
     "run velkin status to read the limits"},
    {"too_few_assignees",
     "add the people who take turns to the step first with velkin step assign"},
    {"not_an_assignee",
     "add the person to the step first with velkin step assign, or name one of its assignees from velkin routine list"},
    {"already_member",
     "run velkin workspace list to read your role"},
    {"role_required",
     "run velkin workspace list to read your role; an owner or admin can make this change"},
    {"stale_revision",
     "read it again with the get or list verb of its noun, then send the command with the new revision"},
    {"request_key_reused",
     "send different content with a new --request-key"},
    {"document_too_long",
     "change a passage with velkin document replace or add to its end with velkin document append"},
    {"unknown_task_status",
     "read the workspace's statuses with velkin statuses list --workspace-id <id> and pass one of their ids or labels"},
    {"closed_status_at_creation",
     "add the task with a not started or started status, then set it with velkin task status; for work done on an earlier day run velkin completion report"},
    {"status_is_default",
     "make another status of that meaning the default first with velkin statuses edit --status-id <id> --make-default"},
    {"replacement_invalid",
     "pick a live status of the same meaning from velkin statuses list --workspace-id <id> as --replacement-status-id"},
    {"viewer_read_only",
     "run velkin workspace list to read your role; an owner can let you change this work with velkin access set, and an owner or admin can change your role"},
    {"not_on_access_list",
     "run velkin workspace members --workspace-id <id> to see the workspace's owners; an owner can let you change it again with velkin access set"},
    {"memory_replaced",
     "read the current version with velkin memory list --query <words>, then correct or confirm that one"},
    {"document_readers_required",
     "ask the person who should read it, then run the command again with --input '{\"belongs_to\":[{\"kind\":\"workspace\",\"id\":\"<id>\"}]}' for everyone there but viewers, or '{\"belongs_to\":[{\"kind\":\"private\",\"id\":\"<id>\"}]}' to keep it to that person and the owners; velkin project list gives a project's id"},
    {"template_outline_required",
     "show the person the outline first: run velkin template save --preview with the same flags, then save with the --outline-key of the answer they sign off"},
};

// The tests require each text to start with "read ". A kind without a read command of its own
// names the one that carries it: a milestone comes with the project list, a step with its routine.
// task_status and task_status_set share one text, as do hook and team_hook, so edit such a pair
// together.
constexpr RereadHint rereads[] = {
    {"task", "read it again with velkin task get --task-id <id>"},
    {"project", "read it again with velkin project list --workspace-id <id>"},
    {"milestone", "read its project again with velkin project list --workspace-id <id>, whose milestones carry their revisions"},
    {"routine", "read it again with velkin routine list --routine-id <id>"},
    {"step", "read the routine again with velkin routine list --routine-id <id> --date <date> and take the step's or its verdict's revision"},
    {"goal", "read it again with velkin goal list --workspace-id <id>"},
    {"note", "read it again with velkin note list --target-kind <kind> --target-id <id>"},
    {"journal_entry", "read it again with velkin journal get --entry-id <id>"},
    {"review", "read it again with velkin review get --date <date>"},
    {"plan", "read it again with velkin plan get --date <date>"},
    {"profile", "read it again with velkin profile get"},
    {"workspace", "read it again with velkin workspace list"},
    {"document", "read it again with velkin document get --document-id <id>"},
    {"completion", "read it again with velkin completion list --task-id <id>"},
    {"task_status_set", "read the statuses again with velkin statuses list --workspace-id <id>"},
    {"task_status", "read the statuses again with velkin statuses list --workspace-id <id>"},
    {"loop_format", "read the workspace's loop formats again with velkin workspace list"},
    {"life_area", "read your areas again with velkin area list --include-archived"},
    {"memory_portrait", "read it again with velkin memory context"},
    {"category", "read the categories again with velkin category list --include-archived"},
    {"hook", "read your hooks again with velkin hook list"},
    {"team_hook", "read your hooks again with velkin hook list"},
    {"business_interview", "read it again with velkin interview show"},
};

// The key and value fields come in as pointers to members, so one scan serves both row types. For
// "goal" in the reread table, keyOf picks kind and value picks text: five rows are passed over and
// the sixth gives its text. The comparison is exact, so "Goal" finds nothing.
template <typename Row, typename Key>
std::string_view lookup(std::span<const Row> rows, std::string_view key, Key keyOf, std::string_view Row::*value) {
  for (const Row& row : rows)
    if (row.*keyOf == key) return row.*value;
  // An empty key ends here too, since no row has an empty one.
  return {};
}

}  // namespace

std::span<const ReasonHint> reasonHints() { return reasons; }
std::span<const RereadHint> rereadHints() { return rereads; }

// For "stale_revision" the hint is general, "the get or list verb of its noun"; rereadHint() gives
// the exact command when the item's kind is known.
std::string_view reasonHint(std::string_view reason) {
  return lookup(reasonHints(), reason, &ReasonHint::reason, &ReasonHint::hint);
}

std::string_view rereadHint(std::string_view kind) {
  return lookup(rereadHints(), kind, &RereadHint::kind, &RereadHint::text);
}

}  // namespace velkin::cli
