/*
 * Holds one help text for both document import and document export as fixed lines, and joins them
 * into a single string when asked. The array is constant data, and the returned string is a copy
 * that belongs to the caller. Nothing here runs the commands or reads their settings, so the
 * limits, exit numbers and message texts it states must be changed by hand when the commands
 * change.
 */
#include "cli/help/help_format.h"
#include "cli/help/help_long_texts.h"

namespace velkin::cli {

namespace {

// linesText() adds the line feed, so an entry carries none of its own, and an empty entry becomes
// a blank line. The first four lines are repeated as documentUsage in help_golden_test.cpp and
// have to change together with it. That test also holds the lines after the first to 80 bytes; the
// first is 81 bytes long and is left out of the check.
constexpr std::string_view documentLines[] = {
    "Usage: velkin document import --path FILE [--title TITLE] [--format markdown|csv]",
    "                              [--workspace-id ID] [--request-key KEY]",
    "                              [--input JSON|@file|-]",
    "       velkin document export --document-id ID --path FILE [--force]",
    "",
    "These are two of the three commands that make more than one tool call (the",
    "third is velkin notifications --follow), and the only ones that read or write",
    "a local file other than --input @file. The document's text goes between the",
    "file and the server and nowhere else: never to stdout, stderr or the debug",
    "log. Both run under the one command deadline of 90 seconds, and both print",
    "{\"document_id\", \"revision\", \"characters\", \"parts\"}: the document's facts,",
    "never its text.",
    "",
    "import reads the file in as a new document, byte for byte. The format is",
    "markdown for a name ending in .md or .markdown and csv for .csv; any other",
    "ending needs --format. The title is --title, or the file's name without its",
    "ending. --workspace-id saves into a shared workspace, where --input must say",
    "who reads it with belongs_to: the workspace form",
    "{\"belongs_to\":[{\"kind\":\"workspace\",\"id\":\"...\"}]} for everyone there but",
    "viewers; a project, task, routine, goal or category by its kind and id; or",
    "kind private with the workspace's id. Without it nothing is saved (exit 8).",
    "It calls velkin_status for the limits and checks the whole file first: exit 2",
    "names the fault and its line (not UTF-8, a NUL, more characters than a",
    "document holds, a table the server cannot read, a row longer than one call).",
    "Then it calls create_document with the first part and append_to_document for",
    "each further part. Markdown is cut after a line break where one falls in the",
    "part, a table only after a row. The receipt holds the facts after the last",
    "part, and parts is the file's count.",
    "",
    "  When it stops midway, the failure says how far it got (the document's id,",
    "the parts and characters it holds of the file's, and the --request-key), and",
    "the half document stays. The same command with the same --request-key and the",
    "same file finishes it: it reads the document back and requires it to hold",
    "exactly the first parts of the file. It is exit 4 conflict when the document",
    "was changed in between or another write landed between two parts.",
    "",
    "export calls get_document in parts of 16000 characters and joins them byte for",
    "byte, with no line break and no byte order mark added or removed. A part with",
    "another revision than the first restarts the read, at most twice, then it is",
    "exit 4 conflict with the message \"the document changed while it was read; run",
    "the command again\". The file is written whole or not at all, readable by its",
    "owner alone; an existing file is refused without --force. The receipt holds",
    "the read's facts and the number of parts read.",
};

}  // namespace

// The text ends with a single line feed, so a caller that wants a blank line before the next block
// adds one more.
std::string documentHelp() { return linesText(documentLines); }

}  // namespace velkin::cli
