/*
 * Holds the fixed help texts of the client's own commands and finds them by command name. Six
 * texts are line arrays reached through one table, while the document and notifications texts come
 * from functions of their own. commandHelp picks the text and ownCommandHelp adds the global
 * flags, which is what parseCommandFlags prints for a help request. A new command needs its name
 * known to both hasCommandHelp and commandHelp.
 */
#include <array>

#include "cli/help/help.h"
#include "cli/help/help_format.h"
#include "cli/help/help_long_texts.h"

namespace velkin::cli {

namespace {

// Each element is one output line without a line feed, and an empty element is an empty line.
// Nothing here wraps text, so the lines are broken by hand and stay under 80 columns.
constexpr std::string_view loginLines[] = {
    "Usage: velkin login [--device]",
    "",
    "Signs in and saves rotating credentials in VELKIN_CONFIG_DIR (default: the",
    "user config directory's velkin folder), directory 0700 and file 0600. The",
    "browser flow (authorization code with PKCE) listens on 127.0.0.1 port 8792,",
    "or 8793 when that is busy, and prints the URL too. --device, an SSH session",
    "(SSH_TTY) or Linux without a display uses the device flow instead: open the",
    "printed URL on any device and confirm the code. Login then calls",
    "velkin_status and prints {mode, server_version, workflow_versions}.",
};

constexpr std::string_view logoutLines[] = {
    "Usage: velkin logout [--revoke]",
    "",
    "Deletes the saved credentials and prints {\"logged_out\", \"revoked\"}. --revoke",
    "first posts the refresh token to the authorization server's revocation",
    "endpoint and keeps the file if that fails.",
};

// The keys are written out by hand, so a change to what velkin version prints has to be made here
// as well.
constexpr std::string_view versionLines[] = {
    "Usage: velkin version",
    "",
    "Prints {\"version\", \"result_types\", \"default_endpoint\", \"client_id\",",
    "\"issuer\"} without a request: the build version, the server version whose",
    "result types this CLI decodes, the default endpoint, the OAuth client id",
    "built in (empty when the build had none: login then exits 2) and the",
    "issuer login signs in with.",
};

constexpr std::string_view toolLines[] = {
    "Usage: velkin tool <name> [--input JSON|@file|-]",
    "       velkin tool --list",
    "       velkin tool --describe <name>",
    "",
    "Calls any registered tool with the JSON object verbatim and prints its",
    "structured result, so a tool shipped after this CLI is reachable the day its",
    "server release deploys.",
    "",
    "--list prints {\"tools\": [...]}: every tool the server registers with its",
    "name, title, description and input_schema as the server gives them (an unset",
    "title or description is \"\"), and commands, the commands of this CLI that call",
    "it (empty for a tool newer than this CLI). --describe prints that one object",
    "for one tool; a name the server does not register is exit 3 not_found.",
    "Neither calls a tool.",
};

constexpr std::string_view whoamiLines[] = {
    "Usage: velkin whoami",
    "",
    "Prints {\"endpoint\", \"issuer\", \"scopes\", \"expires_at\", \"account\",",
    "\"server_reached\"}: the endpoint, and the saved sign-in's issuer, scopes and",
    "expiry (null with --no-auth or VELKIN_ACCESS_TOKEN), then the account the",
    "server resolves, {\"display_name\", \"email\"}, read with one get_profile call.",
    "It never prints a token. When the server cannot be reached it prints the",
    "local facts with \"account\": null and \"server_reached\": false and exits 0.",
};

constexpr std::string_view instructionsLines[] = {
    "Usage: velkin instructions",
    "",
    "Prints {\"instructions\": \"...\"}: the server's instructions text, exactly what",
    "an MCP host receives when it connects, so a host that works through this CLI",
    "reads the same rules. It calls no tool. The text names tools; each tool's",
    "command is in velkin help tools.",
};

struct fixedHelp {
  std::string_view command;
  // A view, not a copy: the arrays have static storage and outlive every use of the table.
  std::span<const std::string_view> lines;
};

// The size must match the rows. One row too many does not compile, while a size too large leaves
// entries with an empty command, and hasCommandHelp would then accept the empty name.
constexpr std::array<fixedHelp, 6> fixedHelps = {{
    {"login", loginLines},
    {"logout", logoutLines},
    {"version", versionLines},
    {"tool", toolLines},
    {"whoami", whoamiLines},
    {"instructions", instructionsLines},
}};

}  // namespace

bool hasCommandHelp(std::string_view command) {
  // These three have no row in the table; commandHelp must keep a branch for each name accepted
  // here.
  if (command == "document import" || command == "document export" || command == "notifications") return true;
  for (const fixedHelp& h : fixedHelps)
    if (h.command == command) return true;
  return false;
}

std::string commandHelp(std::string_view command) {
  // Both commands share one text, so help for either describes the two together.
  if (command == "document import" || command == "document export") return documentHelp();
  if (command == "notifications") return notificationsHelp();
  for (const fixedHelp& h : fixedHelps)
    if (h.command == command) return linesText(h.lines);
  return {};
}

// A name without a text still gives a line feed and the global flags; a caller that must tell the
// difference asks hasCommandHelp first.
std::string ownCommandHelp(std::string_view command) { return commandHelp(command) + "\n" + globalFlagsHelp(); }

}  // namespace velkin::cli
