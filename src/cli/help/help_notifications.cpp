/*
 * Builds the help text of velkin notifications from two constant line tables with one computed
 * line between them, the address of the Notifications page, whose host is a build constant.
 * notificationsHelp turns each table into text with linesText and joins the three parts in order.
 * The sentence about the page starts in the first table, runs through the computed line and ends
 * in the second, so the parts have to be edited together.
 */
#include "build_config.h"
#include "cli/help/help_format.h"
#include "cli/help/help_long_texts.h"

namespace velkin::cli {

namespace {

// The first entry has to open with "Usage: velkin notifications", since the test of the
// own-command texts checks that opening. The last entry stops at a comma in mid-sentence and the
// page address follows it, so a new paragraph goes above that sentence. The limit of 20 targets
// and the target forms are plain text that nothing here ties to the follower; a change there must
// be repeated by hand.
constexpr std::string_view headLines[] = {
    "Usage: velkin notifications",
    "       velkin notifications --follow [--name NAME] [--reach mine|all]",
    "              [--workspace ID]... [--kind KIND]... [--project ID]",
    "              [--category ID] [--life-area ID] [--exclude-agent NAME]",
    "              [--once] [--heartbeat] [--watch TARGET]... [--watch-file PATH]",
    "",
    "To watch selected items, give up to 20 --watch flags, or a JSON array of",
    "targets in --watch-file, which is read again and replaced between calls. A",
    "target is workspace:ID, queue:WS:ID, project:WS:ID, category:WS:ID,",
    "routine:WS:ID, routine_step:WS:ID, inbox:WS or inbox:WS:AGENT_ID, where WS is",
    "the workspace ID; projects and categories accept :self, :children or :both.",
    "Omit the other location filters while watching. The subscriptions line",
    "reports the targets' states in order at start-up and whenever they change,",
    "and an event's matches are one-based indexes into the targets. With --once",
    "the first snapshot counts as the first events.",
    "",
    "Server restarting. During a planned restart a server_restart line follows",
    "the last page; the follower saves its position, waits retry_after_seconds",
    "plus a short random delay and reconnects.",
    "",
    "Watch routines and steps for activity and due work. A routine includes its",
    "steps, and --kind routine_step_due gives the due notices alone. The first",
    "read reports the work due now; after that each newly due step or round shows",
    "once while it stays due. Times use the saved timezone. Use --reach all for",
    "other work you can see, and check the step again before claiming it.",
    "",
    "Without --follow it opens the account site's Notifications page,",
};

// Goes on in mid-sentence right after the address line. Flag descriptions start after 24
// characters: two blanks, the 20 of "--exclude-agent NAME" and two more blanks; wrapped lines are
// indented by the same 24. The wait times and exit codes are literals as well and must be kept in
// step with the follower by hand.
constexpr std::string_view tailLines[] = {
    "where the person chooses which e-mails the service sends, and prints",
    "{\"url\", \"opened\"}. It calls no tool, makes no network call and reads no",
    "credentials. Over SSH or on Linux without a display it opens nothing and",
    "prints the address. It exits 0 either way and says so on stderr when nothing",
    "opened (not with --json); with another endpoint it still opens the hosted",
    "page and says so.",
    "",
    "With --follow it uses the saved sign-in to call list_events again and again,",
    "from where the last follow of the same --name stopped, and prints one JSON",
    "line on stdout for each event as it arrives. A restart without a usable",
    "position emits {\"gap\":true}; with --heartbeat, {\"heartbeat\":true} marks an",
    "empty page. Subscription calls wait up to 6 seconds and other follows up to",
    "20 seconds. Messages for a person go to stderr. It runs until Ctrl-C or",
    "SIGTERM, then exits 0.",
    "",
    "  --name NAME           which follow to go on from (default \"default\"):",
    "                        lowercase letters, digits, - and _; one follower of",
    "                        a name runs at a time on this machine",
    "  --reach mine|all      mine (default): your own saves and what is addressed",
    "                        to you; all: every event you can read",
    "  --workspace ID        only this workspace's events (repeatable)",
    "  --kind KIND           only events of this kind, such as task_created",
    "                        (repeatable)",
    "  --project ID          only events on this project and its tasks",
    "  --category ID         only events on this category and the work in it",
    "  --life-area ID        only events on the open work of this life area",
    "  --exclude-agent NAME  leave out your own saves made under work sessions of",
    "                        this agent name",
    "  --once                exit 0 after printing the first events",
    "  --heartbeat           print {\"heartbeat\":true} when a wait ends with",
    "                        nothing new",
    "",
    "Where it stopped is saved in the configuration folder as it goes, with the",
    "filters it was read with; other filters or another endpoint start from now.",
    "A network failure or a busy server is retried, waiting longer each time, up",
    "to a minute. It exits 5 when the sign-in has ended (run velkin login), 6 when",
    "the account may not read, 3 when an id is not found, 2 for a wrong flag, and",
    "1 when another follower of the name runs or where it stopped cannot be saved.",
};

}  // namespace

std::string notificationsHelp() {
  std::string out = linesText(headLines);
  // The address starts a line of its own, which relies on linesText ending the last head line with
  // a newline. The constant is joined as it stands to "/notifications", so it must carry no final
  // slash.
  out += build::accountSite;
  out += "/notifications,\n";
  out += linesText(tailLines);
  return out;
}

}  // namespace velkin::cli
