// The fixed help texts, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "build_config.h"
#include "cli/catalogue/catalogue.h"
#include "cli/help/help.h"
#include "cli/help/help_catalogue.h"
#include "cli/testing/run_harness.h"
#include "tooldocs/tool_docs.h"

namespace velkin::cli {
namespace {

// The opening of the expected root help. Line breaks inside the raw string are part of the text,
// and it ends with the Nouns heading and its line feed so that rootNouns can follow with nothing
// between. The three commands named here as making more than one tool call are named again in
// toolsHead and toolsTrailer, so a change to that set touches all three constants.
constexpr std::string_view rootHead = R"txt(velkin: the Velkin command-line client. One command calls one tool: stdout is
the tool's JSON result, and a failure is one JSON object on stderr with an exit
code (velkin help exit-codes). Three commands make more than one tool call:
velkin document import and velkin document export, which save a file as a
document and write a document to a file, and print a receipt of their own, and
velkin notifications --follow, which calls list_events until it is stopped and
prints one line for each event.

Usage: velkin [global flags] <command> [flags]

Commands:
  login [--device]     sign in: browser with PKCE, or the device flow over SSH
  logout [--revoke]    delete the saved credentials (--revoke also revokes them)
  status               velkin_status: mode, server and workflow versions, limits
  whoami               the local sign-in and the account the server resolves
  morning [--date]     get_morning_context; follow workflow.instructions, which
                       names tools: velkin help tools maps each to its command
  evening [--date]     get_evening_review_context; follow workflow.instructions,
                       which names tools: velkin help tools maps each to its
                       command
  instructions         the server's instructions, as an MCP host receives them
  notifications        open the account site's Notifications page (no tool
                       call); --follow: one line per event, from list_events
  version              this CLI's version and the result types it was built for
  help [topic]         a noun, a command, exit-codes or tools

Nouns (velkin help <noun>):
)txt";

// One line per noun, from the noun table with its verbs in order.
constexpr std::string_view rootNouns = R"txt(  profile     get, edit
  setup       show, complete
  task        claim, release, list, get, add, edit, done, reopen, status, archive, restore, assign, move
  statuses    list, add, edit, delete
  plan        get, save
  completion  list, report, correct
  review      get, save, finish, reopen
  journal     add, list, get, edit, archive, restore, private, share
  project     list, add, edit, archive, restore, move, assign
  template    save, list, start, archive, restore
  milestone   save, archive, restore
  dependency  set, clear
  routine     list, add, edit, archive, restore, pause, resume, history, move, assign
  step        claim, release, save, archive, restore, done, skip, clear, assign, turns
  area        list, add, edit, archive, restore, file, unfile
  inbox       send, list, handle, preferences
  registry    list, save, assign, start, history
  queue       list, add, set, pause, resume, remove, assign, dispatcher, route, claim
  category    list, add, edit, archive, restore, set, clear
  access      set, get
  hook        list, add, edit, remove
  interview   show, save, decline
  goal        list, add, edit, archive, restore, links, move
  workspace   list, add, edit, archive, restore, format, hook add, hook edit, hook remove, invite, revoke, join, members, role, remove, leave, activity, seen
  work        open, session
  note        add, list, edit, archive, restore
  memory      save, list, context, update, confirm, forget, portrait
  document    list, get, add, edit, append, replace, archive, restore, attach, detach, history, revert, move
)txt";

// Apart from the nouns because tool takes a tool's name where they take a verb. The name still
// fills the same 12 columns: "tool" and eight blanks, as "completion" takes two. The empty last
// line separates this row from the global flags.
constexpr std::string_view rootTools = R"txt(  tool        tool <name> [--input JSON|@file|-], tool --list,
              tool --describe <name>

)txt";

// Only the heading. The --endpoint line that comes next holds a value from the build, so
// globalFlags() writes it between this constant and globalFlagsRest.
constexpr std::string_view globalFlagsFirst = R"txt(Global flags (before the command or after the verb):
)txt";

// The flags after --endpoint, with their descriptions starting in the same column as the line
// globalFlags() writes. The block is shared: root help has it in the middle, while the verb,
// version, document and notifications pages end with it. One changed flag therefore changes what
// five of the tests expect.
constexpr std::string_view globalFlagsRest = R"txt(  --client-id ID     OAuth client id for login (VELKIN_CLIENT_ID)
  --no-auth          talk to an unauthenticated demo server (shared, fictional data)
  --json             machine mode: nothing on stderr except a failure envelope,
                     the status version warning and login's sign-in URL or
                     device code, which are always printed
  --pretty           indent the JSON output (also indented on a terminal)
  --debug            allowlisted JSON debug events on stderr (VELKIN_DEBUG=1)
  --work-session ID  the work session from velkin work open that this call's
                     saves belong to (VELKIN_WORK_SESSION; empty: none): sent
                     as work_session on the tools that take it and as
                     session_id to get_work_session
)txt";

// The opening line feed makes the blank line after the global flags. The text stops in the middle
// of the update sentence because the rest holds the install address, which RootHelp adds from
// build::webHost.
constexpr std::string_view rootEnvironment = R"txt(
Environment: VELKIN_CONFIG_DIR (credentials directory), VELKIN_ACCESS_TOKEN
(a static token for automation; never refreshed or saved), VELKIN_DEBUG=1,
VELKIN_WORK_SESSION (as --work-session), VELKIN_NO_UPDATE_NOTICE=1 (no
newer-version notice).

Update: when the server is newer, velkin says so on stderr once a day
)txt";

// The follow is excepted here because it has a row in the table, under list_events. The document
// import and export commands have no row, so this text only points to them and toolsTrailer
// describes them. The empty last line stands between the heading and the first row.
constexpr std::string_view toolsHead = R"txt(Tools and the commands that call them (one command, one tool call, but for
velkin notifications --follow, which calls list_events until it is stopped;
the two commands under the list make more than one tool call):

)txt";

// One row per verb, sorted by tool, from the verb tables: fixed values and required keys as notes.
constexpr std::string_view toolsRows = R"txt(  add_note                        velkin note add
  append_to_document              velkin document append
  assign_task_agent               velkin registry assign
  claim_queue_task                velkin queue claim
  claim_work                      velkin task claim          sets item_kind=task
  claim_work                      velkin step claim          sets item_kind=routine_step
  complete_onboarding             velkin setup complete
  confirm_memory                  velkin memory confirm
  correct_task_completion         velkin completion correct
  create_document                 velkin document add
  create_goal                     velkin goal add
  create_journal_entry            velkin journal add
  create_project                  velkin project add
  create_routine                  velkin routine add
  create_task                     velkin task add
  create_task_status              velkin statuses add
  create_workspace                velkin workspace add
  create_workspace_invitation     velkin workspace invite
  decline_business_interview      velkin interview decline
  delete_task_status              velkin statuses delete
  forget_memory                   velkin memory forget
  get_access                      velkin access get
  get_agent_history               velkin registry history
  get_business_interview          velkin interview show
  get_daily_plan                  velkin plan get
  get_document                    velkin document get
  get_evening_review              velkin review get
  get_evening_review_context      velkin evening
  get_journal_entry               velkin journal get
  get_memory_context              velkin memory context
  get_morning_context             velkin morning
  get_onboarding_context          velkin setup show
  get_profile                     velkin profile get
  get_task                        velkin task get
  get_work_session                velkin work session
  handle_inbox_item               velkin inbox handle
  inbox_preferences               velkin inbox preferences
  join_workspace                  velkin workspace join
  list_document_changes           velkin document history
  list_documents                  velkin document list
  list_events                     velkin notifications --follow
  list_goals                      velkin goal list
  list_hooks                      velkin hook list
  list_inbox                      velkin inbox list
  list_journal_entries            velkin journal list
  list_life_areas                 velkin area list
  list_memories                   velkin memory list
  list_notes                      velkin note list
  list_project_queues             velkin queue list
  list_projects                   velkin project list
  list_registry_entries           velkin registry list
  list_routines                   velkin routine list
  list_routines                   velkin routine history     requires routine-id, history-from, history-through
  list_task_completions           velkin completion list
  list_task_statuses              velkin statuses list
  list_tasks                      velkin task list
  list_templates                  velkin template list
  list_workspace_activity         velkin workspace activity
  list_workspace_categories       velkin category list
  list_workspace_members          velkin workspace members
  list_workspaces                 velkin workspace list
  mark_workspace_activity_seen    velkin workspace seen
  move_to_workspace               velkin task move           sets item_kind=task
  move_to_workspace               velkin project move        sets item_kind=project
  move_to_workspace               velkin routine move        sets item_kind=routine
  move_to_workspace               velkin goal move           sets item_kind=goal
  move_to_workspace               velkin document move       sets item_kind=document, share_notes=false
  open_work                       velkin work open
  record_routine_verdict          velkin step done           sets state=done
  record_routine_verdict          velkin step skip           sets state=skipped
  record_routine_verdict          velkin step clear          sets state=cleared
  release_claim                   velkin task release        sets item_kind=task
  release_claim                   velkin step release        sets item_kind=routine_step
  replace_in_document             velkin document replace
  report_task_completion          velkin completion report
  revert_document                 velkin document revert
  revoke_workspace_invitation     velkin workspace revoke
  save_as_template                velkin template save
  save_business_interview         velkin interview save
  save_daily_plan                 velkin plan save
  save_evening_review             velkin review save
  save_hook                       velkin hook add            requires moment, text
  save_hook                       velkin hook edit           requires hook-id, expected-revision
  save_hook                       velkin hook remove         sets remove=true; requires hook-id, expected-revision
  save_life_area                  velkin area add            requires name
  save_life_area                  velkin area edit           requires life-area-id, expected-revision
  save_memory                     velkin memory save
  save_memory_portrait            velkin memory portrait
  save_project_milestone          velkin milestone save
  save_project_queue              velkin queue add           requires name
  save_project_queue              velkin queue set           requires queue-id, expected-revision
  save_project_queue              velkin queue pause         sets paused=true; requires queue-id, expected-revision
  save_project_queue              velkin queue resume        sets paused=false; requires queue-id, expected-revision
  save_project_queue              velkin queue remove        sets remove=true; requires queue-id, expected-revision, project-id
  save_project_queue              velkin queue assign        sets assign=true; requires queue-id, expected-revision
  save_project_queue              velkin queue dispatcher    requires queue-id, expected-revision, dispatcher
  save_project_queue              velkin queue route         requires queue-id, expected-revision, route, task-id, task-revision, reason
  save_registry_entry             velkin registry save
  save_routine_step               velkin step save
  save_workspace_category         velkin category add        requires workspace-id, name
  save_workspace_category         velkin category edit       requires category-id, expected-revision
  send_inbox_item                 velkin inbox send
  set_access                      velkin access set
  set_assignees                   velkin task assign         sets item_kind=task
  set_assignees                   velkin project assign      sets item_kind=project
  set_assignees                   velkin routine assign      sets item_kind=routine
  set_assignees                   velkin step assign         sets item_kind=routine_step
  set_document_archived           velkin document archive    sets archived=true
  set_document_archived           velkin document restore    sets archived=false
  set_document_belonging          velkin document attach     sets remove=false
  set_document_belonging          velkin document detach     sets remove=true
  set_goal_archived               velkin goal archive        sets archived=true
  set_goal_archived               velkin goal restore        sets archived=false
  set_goal_links                  velkin goal links
  set_journal_entry_archived      velkin journal archive     sets archived=true
  set_journal_entry_archived      velkin journal restore     sets archived=false
  set_journal_entry_privacy       velkin journal private     sets private=true
  set_journal_entry_privacy       velkin journal share       sets private=false
  set_life_area_archived          velkin area archive        sets archived=true
  set_life_area_archived          velkin area restore        sets archived=false
  set_life_area_filing            velkin area file           requires life-area-id
  set_life_area_filing            velkin area unfile         sets unfile=true
  set_note_archived               velkin note archive        sets archived=true
  set_note_archived               velkin note restore        sets archived=false
  set_project_archived            velkin project archive     sets archived=true
  set_project_archived            velkin project restore     sets archived=false
  set_project_milestone_archived  velkin milestone archive   sets archived=true
  set_project_milestone_archived  velkin milestone restore   sets archived=false
  set_routine_archived            velkin routine archive     sets archived=true
  set_routine_archived            velkin routine restore     sets archived=false
  set_routine_paused              velkin routine pause       sets paused=true
  set_routine_paused              velkin routine resume      sets paused=false
  set_routine_step_archived       velkin step archive        sets archived=true
  set_routine_step_archived       velkin step restore        sets archived=false
  set_routine_step_turns          velkin step turns
  set_task_archived               velkin task archive        sets archived=true
  set_task_archived               velkin task restore        sets archived=false
  set_task_status                 velkin task done           sets meaning=done
  set_task_status                 velkin task reopen         sets meaning=not_started
  set_task_status                 velkin task status
  set_template_archived           velkin template archive    sets archived=true
  set_template_archived           velkin template restore    sets archived=false
  set_work_category               velkin category set        requires category-id
  set_work_category               velkin category clear      sets clear=true
  set_work_dependency             velkin dependency set      sets remove=false
  set_work_dependency             velkin dependency clear    sets remove=true
  set_workspace_archived          velkin workspace archive   sets archived=true
  set_workspace_archived          velkin workspace restore   sets archived=false
  set_workspace_category_archived velkin category archive    sets archived=true
  set_workspace_category_archived velkin category restore    sets archived=false
  set_workspace_hook              velkin workspace hook add  requires workspace-id, moment, text
  set_workspace_hook              velkin workspace hook edit  requires hook-id, expected-revision
  set_workspace_hook              velkin workspace hook remove  sets remove=true; requires hook-id, expected-revision
  set_workspace_loop_format       velkin workspace format    requires workspace-id, loop, text
  set_workspace_member            velkin workspace role      requires account-id, role
  set_workspace_member            velkin workspace remove    sets removed=true; requires account-id
  set_workspace_member            velkin workspace leave     sets removed=true
  start_agent_session             velkin registry start
  start_from_template             velkin template start
  transition_evening_review       velkin review finish       sets action=finish
  transition_evening_review       velkin review reopen       sets action=reopen
  update_document                 velkin document edit
  update_goal                     velkin goal edit
  update_journal_entry            velkin journal edit
  update_memory                   velkin memory update
  update_note                     velkin note edit
  update_profile                  velkin profile edit
  update_project                  velkin project edit
  update_routine                  velkin routine edit
  update_task                     velkin task edit
  update_task_status              velkin statuses edit
  update_workspace                velkin workspace edit
  velkin_status                   velkin status
)txt";

// Opens with a line feed, which puts a blank line after the last row. It describes what a row of
// one tool and one command cannot hold: a file cut into three parts, for example, makes one
// velkin_status, one create_document and two append_to_document calls. The rule for field names
// given here, expected_revision to --expected-revision, is the change dashed() makes in
// help_format.h, and the keys after "requires" in toolsRows are written that way too.
constexpr std::string_view toolsTrailer = R"txt(
The two commands that make more than one tool call (velkin help document
import):

  velkin document import    velkin_status, then create_document with the first
                            part of the file and append_to_document for each
                            further part
  velkin document export    get_document, once for each part of the document

whoami, login and logout print a result of their own: whoami reads the local
sign-in and calls get_profile once.

Any tool, the tool list and the server's instructions:

  velkin tool <name> [--input JSON|@file|-]   any registered tool, verbatim
  velkin tool --list                          every tool: name, title, description, input_schema
  velkin tool --describe <name>               one tool, the same fields
  velkin instructions                         the instructions an MCP host receives

workflow.instructions (morning, evening), the server's instructions and the
tool descriptions name tools and input fields. A field is the flag of the same
name with dashes: expected_revision is --expected-revision. Nested fields
(intentions, steps, links) go through --input. velkin <noun> <verb> --help
prints the tool's description and the verb's flags.

--today (plan, review, completion, template) reads get_profile once first.
That read, the two document commands above and velkin notifications --follow
are the only exceptions to one command, one tool call.
)txt";

// The complete output, entries and envelope together, so the line breaks are fixed as well as the
// words. Not all breaks come from the width. In exit 1 the line ending in "unexpected or" is 68
// bytes long, and " canceled" would bring it to exactly 77, which still fits; it starts a new line
// because the table in help_exit_codes.cpp names it. When an entry's text changes, check that
// table too.
constexpr std::string_view exitCodes = R"txt(Exit codes: each has one next step; the "code" values that give it follow.
  0  done: success
  1  the CLI failed before sending anything; nothing was saved; report it:
     credentials_write_failed, login_port_in_use, credentials_locked,
     internal_error (a failure of the CLI itself), and unexpected or
     canceled before the request was sent. Also the follow mode's
     follower_running and position_write_failed (where it stopped could
     not be saved; a follow saves nothing in Velkin)
  2  fix the command or its input: usage, invalid_input (every reason),
     malformed_request, unknown_method, request_rejected, timezone_missing,
     retired_variable (an old variable is set: set the name it gives instead)
  3  read to find the right id: not_found
  4  read what the message names, then retry: conflict
  5  sign in with velkin login: unauthenticated, unauthorized,
     credentials_unreadable, credentials_not_private, login_denied,
     login_timed_out, no_browser
  6  not allowed; tell the person: forbidden, insufficient_scope,
     terms_required (never accept the terms on the person's behalf)
  7  nothing was saved; send the same command again with the same request
     key, after retry_after_seconds or the network or --endpoint fix the
     message names: rate_limited, workspace_busy, unreachable before the
     request was sent (DNS, connect, TLS, a redirect, HTTP 404, 405 or
     410), unrecognized_host, revocation_failed, dependency_error (the
     sign-in service)
  8  a rule that rereading cannot change; never retry it as it is: do what
     the reason says, or tell the person: not_possible (every reason, such
     as assignee_not_member, assignee_no_access (a person cannot change the
     task they hold or are being given; tell the person what its sentence
     says, and change an assignment, an access list or a role only at their
     word), addressee_not_member or limit_reached)
  9  the outcome is unknown, and a write may have committed; read saved
     state before sending again (a create with the same request key is
     safe): write_unknown; unreachable, unexpected or canceled after the
     request was sent (also a command not finished within its deadline:
     90 seconds, and for login 90 seconds on top of the five-minute
     sign-in); internal_error, database_error, dependency_error
     (the server's), deadline_exceeded, unavailable (HTTP 5xx),
     protocol_error, unknown, output_failed, file_write_failed,
     and any other server code, such as panic

A failure writes one JSON object on stderr:
  {"code", "reason", "message", "reference"?, "request_key"?,
   "retry_after_seconds"?, "data"?, "hint"?}
reason is the server's reason for a refusal, or the code itself. data holds
ids, kinds, numbers and dates. hint names the velkin command to run. The
reference is the server's support reference (searched as operation_id).
After exit 9 unreachable, unexpected or canceled, the message says when a
write may have committed: read saved state first.
)txt";

// Names the fields that the version command prints but none of their values, so the text can be a
// constant while the version, endpoint and client id differ between builds. It ends with one line
// feed; OwnCommands adds the blank line before the global flags.
constexpr std::string_view versionText = R"txt(Usage: velkin version

Prints {"version", "result_types", "default_endpoint", "client_id",
"issuer"} without a request: the build version, the server version whose
result types this CLI decodes, the default endpoint, the OAuth client id
built in (empty when the build had none: login then exits 2) and the
issuer login signs in with.
)txt";

// Only the synopsis, the same four lines that open the array in help_document.cpp. The prose under
// it is not repeated here, so rewording a paragraph does not break DocumentText as long as its
// lines keep the width.
constexpr std::string_view documentUsage = R"txt(Usage: velkin document import --path FILE [--title TITLE] [--format markdown|csv]
                              [--workspace-id ID] [--request-key KEY]
                              [--input JSON|@file|-]
       velkin document export --document-id ID --path FILE [--force]
)txt";

// The synopsis alone. It shows --watch and --watch-file, which notificationsFlags does not list.
// Since NotificationsText wants a blank line right after the --heartbeat entry, text about those
// two has to stand outside that block.
constexpr std::string_view notificationsUsage = R"txt(Usage: velkin notifications
       velkin notifications --follow [--name NAME] [--reach mine|all]
              [--workspace ID]... [--kind KIND]... [--project ID]
              [--category ID] [--life-area ID] [--exclude-agent NAME]
              [--once] [--heartbeat] [--watch TARGET]... [--watch-file PATH]
)txt";
// A block from the middle of the notifications text, looked for with a blank line on both sides. A
// flag added directly before or after these lines without a blank line, or between them, makes the
// search fail until it is added here. Descriptions start after 24 columns: "--exclude-agent NAME"
// with its indent takes 22 and leaves two blanks.
constexpr std::string_view notificationsFlags = R"txt(  --name NAME           which follow to go on from (default "default"):
                        lowercase letters, digits, - and _; one follower of
                        a name runs at a time on this machine
  --reach mine|all      mine (default): your own saves and what is addressed
                        to you; all: every event you can read
  --workspace ID        only this workspace's events (repeatable)
  --kind KIND           only events of this kind, such as task_created
                        (repeatable)
  --project ID          only events on this project and its tasks
  --category ID         only events on this category and the work in it
  --life-area ID        only events on the open work of this life area
  --exclude-agent NAME  leave out your own saves made under work sessions of
                        this agent name
  --once                exit 0 after printing the first events
  --heartbeat           print {"heartbeat":true} when a wait ends with
                        nothing new
)txt";

// Held apart from claimBody because the tool's description, when there is one, goes between them.
// The words after the colon are the same as the summary in the claim row of taskHelp, so a new
// summary must be entered in both places.
constexpr std::string_view claimTitle = R"txt(velkin task claim: Claim a task so that no other agent takes it, or renew your claim (--token)

)txt";

// The part of the page after the tool's description. The verb's fixed field and its omitted field
// are not offered as flags: there is no --item-kind and no --date in the list, and the two closing
// sentences account for them. The value item_kind=task also stands in the claim row of toolsRows.
// Flag descriptions run on in one long line, so this page has no width limit. The empty last line
// leads into the global flags.
constexpr std::string_view claimBody = R"txt(Usage: velkin task claim [flags]

Calls claim_work once; stdout is its JSON result.
The text under the title is that tool's description, as an MCP host reads it:
it names tools and input fields. A field is the flag of the same name with
dashes (nested fields go through --input).
  Each tool's command:        velkin help tools
  The server's current text:  velkin tool --describe claim_work

Flags:
  --task-id text              (required) The task's id from get_task or list_tasks, or the step's id from list_routines (each step carries its own id).
  --lease-minutes N           Minutes the claim lasts after the latest of the claim, a call with its token and the last save the user's account made on the item: 5 to 240, default 30. Given with token, it replaces the claim's lease.
  --token text                Only to renew your own claim: the token this tool returned when you made it. Omit it to make a new claim. Never show it to the user or save it in Velkin.
  --input JSON|@file|-        JSON object merged under the flags (flags win).

This verb sets item_kind=task.

This verb never sends date.

)txt";

// A whole noun page, with the verbs in the order of the task row in rootNouns. The middle column
// names the tool, so done, reopen and status all show set_task_status; what sets them apart is the
// fixed value in toolsRows, meaning=done for the first, meaning=not_started for the second and
// none for the third.
constexpr std::string_view taskHelp = R"txt(velkin task: Tasks: capture, edit, set a status, archive, assign, move and claim

Usage: velkin task <verb> [flags]

Verbs:
  claim     claim_work                      Claim a task so that no other agent takes it, or renew your claim (--token)
  release   release_claim                   End your claim on a task (--token), or free another agent's claim when you ask for it (--force)
  list      list_tasks                      Search saved tasks
  get       get_task                        Read one task with its dependencies and notes digest
  add       create_task                     Capture a task
  edit      update_task                     Edit title, note, due date or project placement
  done      set_task_status                 Mark a task done and record its completion
  reopen    set_task_status                 Move a task back to its workspace's default not started status
  status    set_task_status                 Set a task's status by id or label, or by meaning
  archive   set_task_archived               Archive a task
  restore   set_task_archived               Restore an archived task
  assign    set_assignees                   Add people to a shared task's assignees (--add) or take them off (--remove)
  move      move_to_workspace               Move a task between Personal and a shared workspace

Run velkin task <verb> --help for the tool's description and the verb's flags.
)txt";

// The page of a noun that may be used without a verb. That shows in two places: the verb stands in
// square brackets in the usage line, and the next line names the verb that runs instead. taskHelp
// has neither.
constexpr std::string_view setupHelp = R"txt(velkin setup: First-conversation setup

Usage: velkin setup [<verb>] [flags]
Without a verb, velkin setup runs velkin setup show.

Verbs:
  show      get_onboarding_context          Read what is saved and the onboarding guidance; follow workflow.instructions
  complete  complete_onboarding             Record that setup is done or was declined

Run velkin setup <verb> --help for the tool's description and the verb's flags.
)txt";

// The end of the document page, from the last verb that calls a single tool. import and export
// follow it with "(more than one call)" in the tool column, since no single tool name would be
// true of them. They are missing from the document row of rootNouns for the same page, which lists
// only the other verbs.
constexpr std::string_view documentTail = R"txt(  move      move_to_workspace               Move a document you created between Personal and a shared workspace: it leaves every place it belongs to, and a team it leaves no longer has it (the rule: --workspace-id in document list --help)
  import    (more than one call)            Save a local file as a new document, in as many calls as it takes
  export    (more than one call)            Write a document to a local file

Run velkin document <verb> --help for the tool's description and the verb's flags.
)txt";

// The page of a group, one level below a noun. Its first line is the bare command with no summary
// after it, unlike "velkin task: Tasks: ...". All three verbs call set_workspace_hook; in
// toolsRows remove is told apart by its fixed remove=true.
constexpr std::string_view hookGroupHelp = R"txt(velkin workspace hook

Usage: velkin workspace hook <verb> [flags]

Verbs:
  add       set_workspace_hook              Add a hook to a shared workspace for a moment (owners and admins)
  edit      set_workspace_hook              Change a team hook's text (--text) or move it (--position)
  remove    set_workspace_hook              Remove a team hook; the result holds its text

Run velkin workspace hook <verb> --help for the tool's description and the verb's flags.
)txt";

// A function and not a constant because the default endpoint comes from the build configuration.
// The expected pages thus stay right for a build with another endpoint.
std::string globalFlags() {
  // Each constant is turned into a std::string before it is added, because a string_view has no +
  // with a string literal. The closing bracket and line feed after the endpoint finish its line,
  // so globalFlagsRest can start with the indent of the next flag.
  return std::string(globalFlagsFirst) + "  --endpoint URL     MCP endpoint (VELKIN_ENDPOINT; default " +
         build::defaultEndpoint + ")\n" + std::string(globalFlagsRest);
}

// The text a help command line prints; it must exit 0 and write nothing on stderr.
std::string helpOf(const std::vector<std::string>& args) {
  // Each call has a harness of its own, so a test can run several command lines one after the
  // other and compare their outputs separately.
  RunHarness h;
  // The EXPECT form is needed here: the ASSERT macros return without a value and so do not compile
  // in a function that returns a string. After a wrong exit code the text is still returned, and
  // the caller's comparison is reported as well.
  EXPECT_EQ(h.run(args), 0);
  // Help is wanted on stdout alone. A notice or warning on stderr fails the calling test even when
  // the page itself is right.
  EXPECT_EQ(h.stderrText(), "");
  return h.stdoutText();
}

// Runs the real command line, so the choice of the topic is tested along with the text. A changed
// word in the exit table, a moved line break and a changed envelope line all show up as a
// difference here.
TEST(HelpGolden, ExitCodes) { EXPECT_EQ(helpOf({"help", "exit-codes"}), exitCodes); }

// Calls the function directly and checks the width only. This matters most for the heading and the
// envelope, which are written without wrapping. Wrapped entries can pass the limit only through a
// single word: after the five-blank indent, a word of up to 72 bytes still fits.
TEST(HelpGolden, ExitCodeLinesKeepTheWidth) {
  // The number is written out because exitLineWidth is private to help_exit_codes.cpp; change the
  // two together. The u suffix keeps both sides of the comparison unsigned, and the offending line
  // is printed on failure.
  for (const std::string& line : linesOf(exitCodesHelp())) EXPECT_LE(line.size(), 77u) << line;
}

// Puts the page together in printed order: introduction, nouns, the tool row, global flags,
// environment and update notice. The pieces bring their own blank lines, so nothing is added
// between them.
TEST(HelpGolden, RootHelp) {
  // The string added after rootEnvironment goes on with its last sentence, on a new line because
  // that constant ends with a line feed. The install address comes from the build, like the
  // endpoint, and is therefore not part of a constant.
  std::string want = std::string(rootHead) + std::string(rootNouns) + std::string(rootTools) + globalFlags() +
                     std::string(rootEnvironment) + "(not with --json); install or update with curl -fsSL " +
                     build::webHost + "/install.sh | sh\n";
  // The help command without a topic and the two flag forms must give the same bytes, so one
  // expected string serves all three.
  EXPECT_EQ(helpOf({"help"}), want);
  EXPECT_EQ(helpOf({"--help"}), want);
  // The place of -h decides. In front of a command it asks for the root page, and the words after
  // it do not select the help of task list. After a command it gives that command's page, as
  // OwnCommands checks for version.
  EXPECT_EQ(helpOf({"-h", "task", "list"}), want);
}

// Compares the whole table, so a new verb needs a row here. Rows that share a tool keep the order
// of the nouns and verbs in rootNouns: claim_work has task before step. Commands start after 34
// columns and notes after 61, but a command that is too long pushes its note on and keeps two
// blanks: "velkin workspace hook add" has 25 characters and fits, while "hook edit" makes it 26
// and moves the note by one.
TEST(HelpGolden, ToolsTable) {
  // The notes are not a full list of required flags. The task claim row shows just item_kind=task,
  // although claimBody marks --task-id as required. Where a row has both kinds of note, the fixed
  // values come first and a semicolon separates them from the required keys.
  std::string want = std::string(toolsHead) + std::string(toolsRows) + std::string(toolsTrailer);
  EXPECT_EQ(helpOf({"help", "tools"}), want);
  // A word after the topic is ignored: the page is the same and the exit code stays 0.
  EXPECT_EQ(helpOf({"help", "tools", "extra"}), want);
}

// Covers three kinds of noun page: a plain one, one with a default verb, and one that also lists
// commands making several calls.
TEST(HelpGolden, Nouns) {
  EXPECT_EQ(helpOf({"help", "task"}), taskHelp);
  EXPECT_EQ(helpOf({"help", "setup"}), setupHelp);
  // Kept in a variable because two checks read it, and so that the page can be printed when the
  // first of them fails.
  std::string document = helpOf({"help", "document"});
  // Compares only the end of the page. The rows above move can change without failing this line,
  // but import and export must stay last, directly before the closing sentence.
  EXPECT_TRUE(document.ends_with(documentTail)) << document;
  // npos means the words are absent. document has no default verb, so the sentence that setupHelp
  // carries must not appear on its page.
  EXPECT_EQ(document.find("Without a verb"), std::string::npos);
}

// A group is reached by two words after help. The page must be that of workspace hook, not the
// longer page of the workspace noun.
TEST(HelpGolden, Group) {
  EXPECT_EQ(helpOf({"help", "workspace", "hook"}), hookGroupHelp);
}

// Uses task claim because its page has both special cases: item_kind is fixed by the verb, and
// date is left out of what it sends. The page is reached in three ways that must agree to the
// byte.
TEST(HelpGolden, VerbWithFixedAndOmittedFields) {
  startup::buildCatalogues();
  // The description is fetched when the test runs and not written out as a constant. New wording
  // in the tool's description therefore changes the page and the expected text together, and only
  // the frame around it is fixed here.
  std::string doc(tooldocs::toolDoc("claim_work"));
  // With an empty description the page goes from the title's blank line straight to Usage. With
  // one, "claim_work: ", the description and a blank line come in between. The brackets around the
  // condition are needed because + binds more tightly than ?: and would otherwise become part of
  // the test.
  std::string want = std::string(claimTitle) + (doc.empty() ? "" : "claim_work: " + doc + "\n\n") +
                     std::string(claimBody) + globalFlags();
  // The flag after the verb and the help command before it lead to the same page, the global flags
  // included.
  EXPECT_EQ(helpOf({"task", "claim", "--help"}), want);
  EXPECT_EQ(helpOf({"help", "task", "claim"}), want);
  // Asks for the page without running a command line. Its result already ends with the global
  // flags, so nothing is added to the expected text.
  EXPECT_EQ(verbHelp(*findVerb("task", "claim")), want);
}

// version stands for the commands that are neither a noun nor a verb. Four ways of asking for its
// help share one expected text.
TEST(HelpGolden, OwnCommands) {
  // versionText ends its last line with a line feed, so the one added here makes the blank line
  // before the global flags.
  std::string version = std::string(versionText) + "\n" + globalFlags();
  EXPECT_EQ(helpOf({"version", "--help"}), version);
  // The short flag after the command name gives the command's own page, whereas in RootHelp the
  // same flag in first place gives the root page.
  EXPECT_EQ(helpOf({"version", "-h"}), version);
  EXPECT_EQ(helpOf({"help", "version"}), version);
  // ownCommandHelp() returns the global flags as part of its text. commandHelp() in the tests
  // below returns the page without them, and there the test adds them for the comparison with the
  // printed output.
  EXPECT_EQ(ownCommandHelp("version"), version);
}

// Checks the synopsis, the width and the routes to the page, but not the wording of the
// paragraphs. Those can be edited in help_document.cpp without a second copy here.
TEST(HelpGolden, DocumentText) {
  std::string text = commandHelp("document import");
  // The two commands share a single text. A sentence meant for one of them is shown for the other
  // too, so it has to say which command it is about.
  EXPECT_EQ(commandHelp("document export"), text);
  // The line feed after the synopsis asks for a blank line there; a fifth usage line would fail
  // this check until documentUsage has it as well.
  EXPECT_TRUE(text.starts_with(std::string(documentUsage) + "\n")) << text;
  std::vector<std::string> lines = linesOf(text);
  // Starts at 1 because the first usage line, ending in [--format markdown|csv], is 81 bytes long.
  // The size is in bytes, so a character outside ASCII counts for more than one.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_LE(lines[i].size(), 80u) << lines[i];
  // The printed page is the text, a blank line and the global flags. The text ends with its own
  // line feed, so a single one is enough to make the blank line.
  EXPECT_EQ(helpOf({"help", "document", "import"}), text + "\n" + globalFlags());
  // Words after the command's name are ignored, as they are after help tools.
  EXPECT_EQ(helpOf({"help", "document", "export", "more"}), text + "\n" + globalFlags());
}

// Checks pieces of the text and not the whole: the synopsis at the start, the flag block, and the
// address of the notifications page. Paragraphs between them are free to change within the width.
TEST(HelpGolden, NotificationsText) {
  std::string text = commandHelp("notifications");
  EXPECT_TRUE(text.starts_with(std::string(notificationsUsage) + "\n")) << text;
  // The line feeds around the block make the search ask for a blank line before the first flag and
  // after the last. npos would mean that no such block was found.
  EXPECT_NE(text.find("\n\n" + std::string(notificationsFlags) + "\n"), std::string::npos) << text;
  // The address comes from the build and must open a line of its own, directly after the words
  // "Notifications page,". Rewrapping that sentence so that the break falls elsewhere fails the
  // check.
  EXPECT_NE(text.find("Notifications page,\n" + std::string(build::accountSite) + "/notifications"),
            std::string::npos);
  // Unlike the document text, no line is left out here. The line with the account address is held
  // to 80 bytes too, so a long account site in the build configuration can fail this check without
  // any change to the help text.
  for (const std::string& line : linesOf(text)) EXPECT_LE(line.size(), 80u) << line;
  // Asking on the command line adds the blank line and the global flags, as it does for the
  // document commands.
  EXPECT_EQ(helpOf({"help", "notifications"}), text + "\n" + globalFlags());
}

}  // namespace
}  // namespace velkin::cli
