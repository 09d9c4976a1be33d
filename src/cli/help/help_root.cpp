/*
 * Builds the text that velkin help prints without a topic, and the global flags section inside it.
 * rootHelp joins fixed line tables with one line for each catalogue noun, so the noun list follows
 * the catalogue while the command list above it is kept by hand. Build constants supply the
 * default endpoint and the install address. The catalogue has to be built before rootHelp is
 * called, since the noun lines are read from it at that moment.
 */
#include "build_config.h"
#include "cli/catalogue/catalogue.h"
#include "cli/help/help.h"
#include "cli/help/help_format.h"

namespace velkin::cli {

namespace {

// Ends with the Nouns heading and no blank line, because rootHelp goes straight on with the noun
// lines. A new top-level command needs its own entry here; its description starts after 23
// characters.
constexpr std::string_view rootHead[] = {
    "velkin: the Velkin command-line client. One command calls one tool: stdout is",
    "the tool's JSON result, and a failure is one JSON object on stderr with an exit",
    "code (velkin help exit-codes). Three commands make more than one tool call:",
    "velkin document import and velkin document export, which save a file as a",
    "document and write a document to a file, and print a receipt of their own, and",
    "velkin notifications --follow, which calls list_events until it is stopped and",
    "prints one line for each event.",
    "",
    "Usage: velkin [global flags] <command> [flags]",
    "",
    "Commands:",
    "  login [--device]     sign in: browser with PKCE, or the device flow over SSH",
    "  logout [--revoke]    delete the saved credentials (--revoke also revokes them)",
    "  status               velkin_status: mode, server and workflow versions, limits",
    "  whoami               the local sign-in and the account the server resolves",
    "  morning [--date]     get_morning_context; follow workflow.instructions, which",
    "                       names tools: velkin help tools maps each to its command",
    "  evening [--date]     get_evening_review_context; follow workflow.instructions,",
    "                       which names tools: velkin help tools maps each to its",
    "                       command",
    "  instructions         the server's instructions, as an MCP host receives them",
    "  notifications        open the account site's Notifications page (no tool",
    "                       call); --follow: one line per event, from list_events",
    "  version              this CLI's version and the result types it was built for",
    "  help [topic]         a noun, a command, exit-codes or tools",
    "",
    "Nouns (velkin help <noun>):",
};

// Hand-written line for tool, placed under the catalogue's nouns and using their columns. The
// empty last entry separates the list from the global flags.
constexpr std::string_view rootToolLines[] = {
    "  tool        tool <name> [--input JSON|@file|-], tool --list,",
    "              tool --describe <name>",
    "",
};

// The empty first entry sets this section off from the global flags. The last entry is an
// unfinished sentence that rootHelp completes with the install command.
constexpr std::string_view environmentLines[] = {
    "",
    "Environment: VELKIN_CONFIG_DIR (credentials directory), VELKIN_ACCESS_TOKEN",
    "(a static token for automation; never refreshed or saved), VELKIN_DEBUG=1,",
    "VELKIN_WORK_SESSION (as --work-session), VELKIN_NO_UPDATE_NOTICE=1 (no",
    "newer-version notice).",
    "",
    "Update: when the server is newer, velkin says so on stderr once a day",
};

// Descriptions start after 21 characters, as in the --endpoint line that globalFlagsHelp writes
// itself.
constexpr std::string_view globalFlagLines[] = {
    "  --client-id ID     OAuth client id for login (VELKIN_CLIENT_ID)",
    "  --no-auth          talk to an unauthenticated demo server (shared, fictional data)",
    "  --json             machine mode: nothing on stderr except a failure envelope,",
    "                     the status version warning and login's sign-in URL or",
    "                     device code, which are always printed",
    "  --pretty           indent the JSON output (also indented on a terminal)",
    "  --debug            allowlisted JSON debug events on stderr (VELKIN_DEBUG=1)",
    "  --work-session ID  the work session from velkin work open that this call's",
    "                     saves belong to (VELKIN_WORK_SESSION; empty: none): sent",
    "                     as work_session on the tools that take it and as",
    "                     session_id to get_work_session",
};

}  // namespace

// The --endpoint line is put together here and not in the table because it shows the built-in
// default. The own-command help texts end with this same section, so a change here shows in them
// as well as in the root help.
std::string globalFlagsHelp() {
  std::string out = "Global flags (before the command or after the verb):\n";
  out += "  --endpoint URL     MCP endpoint (VELKIN_ENDPOINT; default ";
  out += build::defaultEndpoint;
  out += ")\n";
  out += linesText(globalFlagLines);
  return out;
}

std::string rootHelp() {
  std::string out = linesText(rootHead);
  for (const nounSpec& noun : nouns()) {
    // Two blanks, a name padded to 11 and one blank put the verbs after 14 characters: workspace,
    // with 9 letters, is followed by three blanks. The verbs are not wrapped, so a noun with many
    // of them makes one long line.
    out += "  " + padded(noun.name, 11) + " ";
    for (size_t i = 0; i < noun.verbs.size(); ++i) {
      // The comma goes before each verb but the first, so none trails at the end of the line.
      if (i) out += ", ";
      out += noun.verbs[i]->name;
    }
    out += '\n';
  }
  out += linesText(rootToolLines);
  out += globalFlagsHelp();
  out += linesText(environmentLines);
  out += "(not with --json); install or update with curl -fsSL ";
  out += build::webHost;
  out += "/install.sh | sh\n";
  return out;
}

}  // namespace velkin::cli
