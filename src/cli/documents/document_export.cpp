/*
 * Exports one document to a file. exportDocument checks the command line and the path, then
 * connects; readDocument gathers all pages of a single revision in memory, and writeWhole puts
 * them in place through a temporary file. Nothing is written until the read is complete, so a
 * failed read leaves the path as it was. The path is examined before connecting and guarded again
 * at the rename, because it may change in between.
 */
#include "cli/documents/document_export.h"

#include <cerrno>

#include "base/files/files.h"
#include "base/text/text.h"
#include "cli/documents/document_command.h"
#include "cli/documents/document_records.h"
#include "cli/failures/server_error.h"

namespace velkin::cli {

namespace {

constexpr std::string_view fileExists = "a file exists at --path; pass --force to replace it";

Error fileWriteFailed() { return newError(9, "file_write_failed", "cannot write the file at --path"); }

constexpr std::string_view onlyFilesReplaced = "--force replaces only a regular file or a link; choose another --path";

// Found before anything is read: the command line is to be fixed.
Error notReplaceableGiven() { return usageError("a folder or special file is at --path: " + std::string(onlyFilesReplaced)); }

// Found at the rename, after the document was read.
Error notReplaceable() {
  return newError(9, "file_write_failed", "cannot write the file at --path: " + std::string(onlyFilesReplaced));
}

// Given only when every one of the mostReads attempts met a change of revision.
Error changedWhileRead() {
  return newError(4, "conflict", "the document changed while it was read; run the command again");
}

// Does not follow a link, so a dangling link counts as something there. A path that cannot be
// examined counts as empty, which leaves the final say to the placement step.
bool somethingAt(const std::string& path) { return static_cast<bool>(base::statPath(path, false)); }

// Whether a rename may replace what is at the path: nothing, a regular file or a link (the link
// itself, never what it names). A folder, device, pipe or socket stays. What cannot be examined is
// left to the rename.
bool replaceable(const std::string& path) {
  auto st = base::statPath(path, false);
  return !st || st->type == base::FileType::Regular || st->type == base::FileType::Symlink;
}

// A change of revision is an outcome and not an error, so that readDocument can start over instead
// of failing.
enum class readEnd { complete, changed };

// One read from offset 0; changed when a page carries another revision than the first.
Result readOnce(const base::Context& ctx, documentSession& session, const std::string& id, documentRead& out,
                readEnd& end) {
  documentFacts facts;
  out = documentRead{};
  int64_t offset = 0;
  for (;;) {
    json::Object input;
    input.set("document_id", id);
    input.set("offset", offset);
    input.set("max_characters", pageCharacters);
    json::Value result;
    if (Result e = send(ctx, session, "get_document", input, result)) return e;
    documentPart page;
    if (Result e = decodeResult(result, page, facts)) return e;
    // The first page fixes the revision. Later pages must match it, or the text would join parts
    // of two different states of the document.
    if (out.pages == 0) {
      out.revision = facts.Revision;
    } else if (facts.Revision != out.revision) {
      end = readEnd::changed;
      return std::nullopt;
    }
    out.text += page.Text;
    out.pages++;
    if (!page.Part.More) break;
    // The offset must grow, or the loop could ask for the same page forever; mostPages bounds it
    // as well. A document of exactly mostPages pages still passes, because its last page has no
    // more to follow and leaves the loop above.
    if (page.Part.NextOffset <= offset || out.pages >= mostPages) return errUnknownResult();
    offset = page.Part.NextOffset;
  }
  // Counts characters, not bytes: "é" is one character but two bytes in UTF-8. A mismatch means
  // text was lost or repeated between pages.
  if (static_cast<int64_t>(text::runeCount(out.text)) != facts.Characters) return errUnknownResult();
  out.id = facts.ID;
  out.characters = facts.Characters;
  end = readEnd::complete;
  return std::nullopt;
}

}  // namespace

// Each attempt starts again from offset 0 with an empty result. Only a changed revision is
// retried; any other failure is returned at once.
Result readDocument(const base::Context& ctx, documentSession& session, const std::string& id, documentRead& out) {
  for (int read = 0; read < mostReads; ++read) {
    readEnd end = readEnd::changed;
    if (Result e = readOnce(ctx, session, id, out, end)) return e;
    if (end == readEnd::complete) return std::nullopt;
  }
  // Drops the partial text of the last attempt, so the caller cannot take it for a document.
  out = documentRead{};
  return changedWhileRead();
}

// Writes to a temporary name and then places it, so the path never shows half a document. With
// force, the hook may veto the placement; without it, NeverReplace keeps an existing file, even
// one that appeared during the read.
Result writeWhole(const std::string& path, std::string_view bytes, bool force) {
  const base::TempName name{".velkin-export-", ""};
  if (force) {
    // Examined again just before the rename: the path may have changed while the document was read.
    bool refused = false;
    auto check = [&](std::string_view step) -> base::FileFailure {
      if (step != "place" || replaceable(path)) return std::nullopt;
      refused = true;
      return base::FileError{EEXIST, "not a regular file or a link"};
    };
    // Both failures end with exit 9; refused tells a veto by the hook from a failed write, so that
    // the message can name the cause.
    if (base::writeFileAtomically(path, bytes, name, 0600, base::Placement::Replace, check)) {
      return refused ? notReplaceable() : fileWriteFailed();
    }
    return std::nullopt;
  }
  // Stays true only if the last step begun was the placement. An "already exists" from an earlier
  // step could concern the temporary name and must not be blamed on the path.
  bool placing = false;
  auto hook = [&placing](std::string_view step) -> base::FileFailure {
    placing = step == "place";
    return std::nullopt;
  };
  base::FileFailure failure = base::writeFileAtomically(path, bytes, name, 0600, base::Placement::NeverReplace, hook);
  if (!failure) return std::nullopt;
  // The placement may fail with another error although the path is taken, so the path is looked at
  // too. This is a usage error, as in the check before connecting, while other failures give exit
  // 9.
  if (placing && (failure->alreadyExists() || somethingAt(path))) return usageError(std::string(fileExists));
  return fileWriteFailed();
}

Result exportDocument(App& app, const base::Context& ctx, const Args& words, const documentConnector& connect) {
  const std::string command = "document export";
  std::string documentID, path;
  bool force = false;
  auto fs = app.newFlagSet(command);
  fs->stringVar(&documentID, "document-id", "the document to write out");
  fs->stringVar(&path, "path", "the file to write");
  fs->boolVar(&force, "force", "replace an existing file");
  bool help = false;
  if (Result e = parseCommandFlags(app, *fs, words, command, help)) return e;
  if (help) return std::nullopt;

  if (!fs->args().empty()) return usageError("unexpected argument; run velkin document export --help");
  if (documentID.empty()) return usageError("missing --document-id; run velkin document export --help");
  if (path.empty()) return usageError("missing --path; run velkin document export --help");
  // Follows links, so a link to a folder is accepted as the parent.
  auto folder = base::statPath(base::dirName(path), true);
  if (!folder || folder->type != base::FileType::Directory) {
    return usageError("the directory of --path does not exist");
  }
  // These checks come before connecting, so a command line that cannot work fails without a
  // session or a read.
  if (!force && somethingAt(path)) return usageError(std::string(fileExists));
  if (force && !replaceable(path)) return notReplaceableGiven();

  return connect(app, ctx, [&](documentSession& session, const base::Context& deadline) -> Result {
    documentRead read;
    if (Result e = readDocument(deadline, session, documentID, read)) return e;
    if (Result e = writeWhole(path, read.text, force)) return e;
    fileReceipt receipt{read.id, read.revision, read.characters, read.pages};
    // The file is already in place and stays there, so the message says that only the result is
    // missing.
    if (app.print(receipt.toJSON())) {
      return outputFailedWith("the file was written but the result could not be written to stdout");
    }
    return std::nullopt;
  });
}

// Supplies the real connector; exportDocument takes it as a parameter, so another can stand in.
Result fileExport(App& app, const base::Context& ctx, const Args& words) {
  return exportDocument(app, ctx, words, connectDocumentSession);
}

}  // namespace velkin::cli
