/*
 * Cuts a local file into parts and saves it as one document, the first part through
 * create_document and each later one through append_to_document. importDocument checks the flags,
 * settles format, title and request key and opens the file before it connects; importRun then asks
 * for the server's limits, reads the file, plans the parts and sends them in order. What the
 * server has confirmed is kept in progress_ and latest_, and each append is checked against them.
 * The request key ties runs together: when the creation is answered as a replay, the saved text is
 * compared with the file and the appends go on behind it.
 */
#include "cli/documents/document_import.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "base/files/files.h"
#include "base/text/text.h"
#include "cli/documents/document_command.h"
#include "cli/documents/document_export.h"
#include "cli/documents/document_records.h"
#include "cli/catalogue/fields.h"
#include "cli/frame/globals.h"
#include "cli/documents/import_plan.h"
#include "cli/verbs/parse.h"
#include "cli/failures/server_error.h"
#include "cli/help/command_flags.h"
#include "records/record_json.h"

namespace velkin::cli {

namespace {

constexpr std::string_view command = "document import";
constexpr int64_t leastRoom = 1024;
constexpr int64_t leastFieldBytes = 256;

// The last element of a path, trailing slashes aside.
std::string_view lastElement(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  // "a/b/" gives "b"; "/" alone is returned as it is, and so is a path without a slash.
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

// From the last dot of the path's last element on; empty when it has no dot.
std::string_view extensionOf(std::string_view path) {
  // The scan stops at a slash, so a dot in a folder's name does not count: "a.b/c" gives nothing
  // and "x.tar.gz" gives ".gz".
  for (size_t i = path.size(); i > 0 && path[i - 1] != '/'; --i) {
    if (path[i - 1] == '.') return path.substr(i - 1);
  }
  return {};
}

Result formatOf(const StringFlag& flag, std::string_view path, std::string& format) {
  if (flag.isSet) {
    if (flag.value != "markdown" && flag.value != "csv") return usageError("--format must be markdown or csv");
    format = flag.value;
    return std::nullopt;
  }
  std::string_view ext = extensionOf(path);
  if (core::keyMatches(ext, ".md") || core::keyMatches(ext, ".markdown")) {
    format = "markdown";
  } else if (core::keyMatches(ext, ".csv")) {
    format = "csv";
  } else {
    return usageError("the file's ending names no format; pass --format markdown or --format csv");
  }
  return std::nullopt;
}

Result titleOf(const StringFlag& flag, std::string_view path, std::string& title) {
  if (flag.isSet) {
    title = flag.value;
  } else {
    std::string_view base = lastElement(path);
    std::string_view ext = extensionOf(path);
    // "docs/plan.md" becomes "plan". The sizes are compared first because their difference is
    // unsigned and would wrap if the extension were the longer.
    if (base.size() >= ext.size() && base.substr(base.size() - ext.size()) == ext) base.remove_suffix(ext.size());
    title = std::string(base);
  }
  if (!text::validUTF8(title) || text::isBlank(title))
    return usageError("the file's name gives no title; pass --title");
  return std::nullopt;
}

Result openFile(const std::string& path, base::FileHandle& file) {
  auto opened = base::openForReading(path, true);
  if (opened) {
    file = std::move(opened.value());
    return std::nullopt;
  }
  // openForReading opens without blocking on a FIFO or device, then refuses anything irregular.
  if (opened.error().message.starts_with("open ") && !opened.error().message.ends_with(": not a regular file")) {
    return usageError("cannot read the file at --path");
  }
  return usageError("cannot read the file at --path: it is not a regular file");
}

// Needs b above 0 and a not negative. Dividing first avoids the overflow itself: with b at 4, an a
// above 2305843009213693951 gives the largest int64_t.
int64_t saturatedMul(int64_t a, int64_t b) {
  return a > std::numeric_limits<int64_t>::max() / b ? std::numeric_limits<int64_t>::max() : a * b;
}

// The import from the connection on; every failure it gives carries the request key.
class importRun {
 public:
  importRun(App& app, json::Object creation, std::string format, std::string requestKey, bool keyMade)
      : app_(app), creation_(std::move(creation)), format_(std::move(format)), keyMade_(keyMade) {
    progress_.requestKey = std::move(requestKey);
  }

  Result run(const base::Context& ctx, const documentConnector& connect, base::FileHandle& file) {
    Result e = connect(app_, ctx, [&](documentSession& session, const base::Context& deadline) -> Result {
      // Told before the first call is sent, so the user has the key if the run breaks off. A key
      // the user passed needs no note.
      if (keyMade_) {
        app_.note("request key " + progress_.requestKey + " (pass --request-key " + progress_.requestKey +
                  " to retry this import)");
      }
      session_ = &session;
      ctx_ = deadline;
      return steps(file);
    });
    // The session is lent for the callback, so the pointer is dropped once connect returns.
    // Failures to connect get the key as well as those of steps.
    session_ = nullptr;
    if (e) return withRequestKey(*e, progress_.requestKey);
    return std::nullopt;
  }

 private:
  Result stopped(const Error& e, bool resumable) const { return stopNote(e, progress_, resumable); }

  // No document is created until the limits are known and the whole file is planned, so a refusal
  // up to then leaves nothing half saved by this run.
  Result steps(base::FileHandle& file) {
    documentLimits limits;
    json::Value result;
    if (Result e = send(ctx_, *session_, "velkin_status", json::Object(), result)) return e;
    if (decodeResult(result, limits)) return errUnknownResult();
    const int64_t content = limits.Limits.Content, call = limits.Limits.Call;
    if (content < 1 || call < 1) {
      return newError(1, "unexpected",
                      "the server states no limits of a document (velkin status, limits.document_content "
                      "and limits.document_call): it does not serve documents");
    }

    // A UTF-8 character takes at most 4 bytes, and the one byte more tells a file that goes over
    // from one that exactly fills the limit: a limit of 1000 asks for up to 4001 bytes. A product
    // already at the largest value is left alone, since adding 1 would overflow.
    int64_t readLimit = saturatedMul(content, 4);
    if (readLimit < std::numeric_limits<int64_t>::max()) readLimit++;
    auto bytes = base::readAtMost(file.get(), static_cast<size_t>(readLimit));
    if (!bytes) return usageError("cannot read the file at --path");
    text_ = std::move(bytes.value());

    if (Result e = encodeInput(creation_, fields_)) return e;
    const int64_t fields = static_cast<int64_t>(fields_.with("content", "").size());
    // One room serves all parts, though only the creation's fields are measured; the floor also
    // holds back space for the fields of an append. Fields of 180 bytes reserve 256, fields of 900
    // reserve 900.
    const int64_t room = importInputRoom - std::max(leastFieldBytes, fields);
    if (room < leastRoom) return usageError(std::string(inputTooLargeMessage));
    if (Result e = planImport(text_, format_ == "csv", content, call, room, parts_)) return e;
    progress_.parts = static_cast<int64_t>(parts_.size());
    progress_.total = static_cast<int64_t>(text::runeCount(text_));

    if (Result e = create()) return e;
    if (Result e = appendRest()) return e;
    fileReceipt receipt{progress_.documentID, latest_.Revision, progress_.total, progress_.parts};
    if (app_.print(receipt.toJSON())) {
      return outputFailedWith("the document was saved but the result could not be written to stdout");
    }
    return std::nullopt;
  }

  Result create() {
    json::Value result;
    if (Result e = send(ctx_, *session_, "create_document", fields_.with("content", parts_[0]), result)) return e;
    documentWrite answer;
    documentFacts facts;
    // Without a usable id there is no document to name, so this failure gets no stop note.
    if (decodeResult(result, answer, facts) || !documentIDShape(facts.ID)) return errUnknownResult();
    progress_.documentID = facts.ID;
    // An earlier run created the document and may have added parts since, so the facts in this
    // answer are not used and the document is read instead.
    if (answer.Replayed) return resume();
    progress_.done = 1;
    progress_.saved = characters(parts_[0]);
    latest_ = facts;
    if (facts.Characters != progress_.saved) return stopped(errUnknownResult(), false);
    return std::nullopt;
  }

  // The document was created by an earlier run under this key: it must hold the first parts of the file.
  Result resume() {
    documentRead read;
    if (Result e = readDocument(ctx_, *session_, progress_.documentID, read)) return e;
    // Counts the parts needed to cover the saved bytes. With parts of 10, 10 and 5 bytes, 20 saved
    // bytes give k = 2; 15 also give 2, and the comparison then fails because the second part is
    // cut short. The first part is always counted, so an empty file, whose document is empty too,
    // still has one part done.
    size_t k = 0, bytes = 0;
    while (k < parts_.size() && (k == 0 || bytes < read.text.size())) bytes += parts_[k++].size();
    if (!sameAsFirstParts(read.text, k)) {
      return newError(4, "conflict",
                      "document " + progress_.documentID +
                          " was saved under this request key and no longer holds the first parts of this file: "
                          "someone changed it, or the file is another one; nothing was added. Read the document "
                          "before anything else");
    }
    progress_.done = static_cast<int64_t>(k);
    progress_.saved = read.characters;
    latest_ = documentFacts{read.id, read.revision, read.characters};
    return std::nullopt;
  }

  // Compares byte for byte and wants nothing left over, so text added behind the last counted part
  // fails as well as text changed within.
  bool sameAsFirstParts(std::string_view saved, size_t k) const {
    for (size_t i = 0; i < k; ++i) {
      if (!saved.starts_with(parts_[i])) return false;
      saved.remove_prefix(parts_[i].size());
    }
    return saved.empty();
  }

  Result appendRest() {
    // After a resume this may start past the second part, or at the end, when nothing is left to
    // send.
    for (size_t i = static_cast<size_t>(progress_.done); i < parts_.size(); ++i) {
      json::Object input;
      input.set("document_id", progress_.documentID);
      input.set("content", parts_[i]);
      // Keys number the parts from 1, so i = 1 asks for the key of part 2. A later run with the
      // same request key and file asks for the same one.
      input.set("request_key", partKey(progress_.requestKey, i + 1));
      if (format_ == "markdown") input.set("join", "none");
      json::Value result;
      // A failed send may or may not have been saved. Running again under the same key reads the
      // document and settles which, so the note offers it.
      if (Result e = send(ctx_, *session_, "append_to_document", input, result)) return stopped(*e, true);
      documentWrite answer;
      documentFacts facts;
      if (decodeResult(result, answer, facts)) return stopped(errUnknownResult(), false);
      const int64_t partCharacters = characters(parts_[i]);
      // With 12000 characters saved and a part of 5000, the answer must state 17000, and a
      // revision exactly one above the last. A difference means that something else was written in
      // between. A replayed answer is excused from the revision test alone, and the comparison
      // with the largest value keeps the + 1 from overflowing.
      bool charactersAgree = facts.Characters == progress_.saved + partCharacters;
      bool revisionAgrees = answer.Replayed || (latest_.Revision < std::numeric_limits<int64_t>::max() &&
                                                facts.Revision == latest_.Revision + 1);
      if (!charactersAgree || !revisionAgrees) {
        return stopped(newError(4, "conflict",
                                "another write landed on the document between two parts of this import, so its "
                                "text is no longer this file's: read the document before anything else"),
                       false);
      }
      // Moved on after both checks, so a stop note counts confirmed parts alone.
      progress_.done++;
      progress_.saved += partCharacters;
      latest_ = facts;
    }
    return std::nullopt;
  }

  static int64_t characters(std::string_view s) { return static_cast<int64_t>(text::runeCount(s)); }

  App& app_;
  json::Object creation_;  // the creation's input without its content
  encodedInput fields_;    // the same, encoded once
  std::string format_;
  bool keyMade_;
  importProgress progress_;
  documentSession* session_ = nullptr;
  base::Context ctx_ = base::Context::background();
  std::string text_;
  std::vector<std::string> parts_;
  documentFacts latest_;
};

}  // namespace

Error withRequestKey(const Error& failure, const std::string& requestKey) {
  Error e = failure;
  e.requestKey = requestKey;
  return e;
}

// The advice to run again is added when resumable is true; callers pass false when the answer
// could not be read or does not agree with what was counted.
Error stopNote(const Error& failure, const importProgress& p, bool resumable) {
  Error e = withRequestKey(failure, p.requestKey);
  e.message += "; the import stopped: document " + p.documentID + " holds parts " + std::to_string(p.done) + " of " +
               std::to_string(p.parts) + " and characters " + std::to_string(p.saved) + " of " +
               std::to_string(p.total) + " of the file";
  if (resumable) {
    e.message += "; run the same command with ";
    // A key without the expected shape is not repeated in the suggested command.
    e.message += requestKeyShape(p.requestKey) ? "--request-key " + p.requestKey : "the same --request-key";
    e.message += " and the same file to finish it";
  }
  return e;
}

Result importDocument(App& app, const base::Context& ctx, const Args& words, const documentConnector& connect) {
  std::string path;
  StringFlag title, format, workspace, requestKey, inputFlag;
  auto fs = app.newFlagSet(std::string(command));
  fs->stringVar(&path, "path", "the file to read in");
  fs->var(&title, "title", "the document's title");
  fs->var(&format, "format", "markdown or csv");
  fs->var(&workspace, "workspace-id", "the workspace it is saved in");
  fs->var(&requestKey, "request-key", "the creation's request key");
  fs->var(&inputFlag, "input", "JSON object, @file or - for stdin: belongs_to, which says who reads it");
  bool help = false;
  if (Result e = parseCommandFlags(app, *fs, words, command, help)) return e;
  if (help) return std::nullopt;

  if (!fs->args().empty()) return usageError("unexpected argument; run velkin document import --help");
  if (path.empty()) return usageError("missing --path; run velkin document import --help");
  json::Object creation;
  if (inputFlag.isSet) {
    std::string bytes;
    if (Result e = readInput(app, inputFlag.value, bytes)) return e;
    if (Result e = decodeObject(bytes, creation)) return e;
    // Nothing but belongs_to gets through, so the members set from flags below cannot clash with
    // one given here.
    for (const auto& member : creation.members()) {
      if (member.first != "belongs_to") {
        return usageError(
            "--input carries belongs_to and nothing else; the other fields are flags and the content "
            "is the file");
      }
    }
  }
  std::string formatName, titleText;
  if (Result e = formatOf(format, path, formatName)) return e;
  if (Result e = titleOf(title, path, titleText)) return e;
  creation.set("format", formatName);
  creation.set("title", titleText);
  if (workspace.isSet) creation.set("workspace_id", workspace.value);
  const bool keyMade = !requestKey.isSet;
  std::string key = keyMade ? newRequestKey(app.random) : requestKey.value;
  creation.set("request_key", key);

  base::FileHandle file;
  // Opened before connecting, so a bad path costs no connection, and read later, once the server's
  // limit says how much to ask for.
  if (Result e = openFile(path, file)) return e;
  // The format and the key are already set in creation by now, which has to happen before they are
  // moved from here.
  importRun run(app, std::move(creation), std::move(formatName), std::move(key), keyMade);
  return run.run(ctx, connect, file);
}

Result fileImport(App& app, const base::Context& ctx, const Args& words) {
  return importDocument(app, ctx, words, connectDocumentSession);
}

}  // namespace velkin::cli
