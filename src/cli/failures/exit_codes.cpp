/*
 * Holds the table that explains each exit code and renders one row as a line of text. A row's
 * index is its exit number. The codes column is prose with code names in it, not a list to split:
 * remarks in brackets stand among the names, and a code such as internal_error stands under more
 * than one exit, because who failed, or when, changes the next step.
 */
#include "cli/failures/exit_codes.h"

namespace velkin::cli {
namespace {

// Keep the rows in order from 0 without a gap, since the table is indexed by exit. Each code has
// to stay a whole word, because the tests search the text for it. A server code with an exit of
// its own may not be named under another exit, not even in a remark.
constexpr ExitEntry exits[] = {
    {0, "done: success", ""},
    {1, "the CLI failed before sending anything; nothing was saved; report it",
     "credentials_write_failed, login_port_in_use, credentials_locked, internal_error (a failure of the CLI "
     "itself), and unexpected or canceled before the request was sent. Also the follow mode's follower_running "
     "and position_write_failed (where it stopped could not be saved; a follow saves nothing in Velkin)"},
    {2, "fix the command or its input",
     "usage, invalid_input (every reason), malformed_request, unknown_method, request_rejected, timezone_missing, "
     "retired_variable (an old variable is set: set the name it gives instead)"},
    {3, "read to find the right id", "not_found"},
    {4, "read what the message names, then retry", "conflict"},
    {5, "sign in with velkin login",
     "unauthenticated, unauthorized, credentials_unreadable, credentials_not_private, login_denied, "
     "login_timed_out, no_browser"},
    {6, "not allowed; tell the person",
     "forbidden, insufficient_scope, terms_required (never accept the terms on the person's behalf)"},
    {7,
     "nothing was saved; send the same command again with the same request key, after retry_after_seconds or "
     "the network or --endpoint fix the message names",
     "rate_limited, workspace_busy, unreachable before the request was sent (DNS, connect, TLS, a redirect, HTTP "
     "404, 405 or 410), unrecognized_host, revocation_failed, dependency_error (the sign-in service)"},
    {8, "a rule that rereading cannot change; never retry it as it is: do what the reason says, or tell the person",
     "not_possible (every reason, such as assignee_not_member, assignee_no_access (a person cannot change the "
     "task they hold or are being given; tell the person what its sentence says, and change an assignment, an "
     "access list or a role only at their word), addressee_not_member or limit_reached)"},
    {9,
     "the outcome is unknown, and a write may have committed; read saved state before sending again (a create "
     "with the same request key is safe)",
     "write_unknown; unreachable, unexpected or canceled after the request was sent (also a command not finished "
     "within its deadline: 90 seconds, and for login 90 seconds on top of the five-minute sign-in); "
     "internal_error, database_error, dependency_error (the server's), deadline_exceeded, unavailable (HTTP 5xx), "
     "protocol_error, unknown, output_failed, file_write_failed, and any other server code, such as panic"},
};

}  // namespace

std::span<const ExitEntry> exitTable() { return exits; }

std::string exitEntryWords(const ExitEntry& entry) {
  std::string out(entry.nextStep);
  // Exit 0 has no codes, so its line is "done: success" with no colon left dangling at the end.
  if (!entry.codes.empty()) {
    out += ": ";
    out += entry.codes;
  }
  return out;
}

}  // namespace velkin::cli
