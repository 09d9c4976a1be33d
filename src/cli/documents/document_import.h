// velkin document import: a local Markdown or CSV file checked, planned into parts and saved as a new
// document, the first part in create_document and the rest appended, each under a request key of its
// own; a rerun under the same request key and file sends only what is missing.
#pragma once

#include <cstdint>
#include <string>

#include "base/process/context.h"
#include "cli/frame/app.h"
#include "cli/documents/document_session.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// The bytes of the creation input besides its parts' text stay within this, and so does every append.
inline constexpr int64_t importInputRoom = 61376;

// Where an import stands, for the note on a failure that stopped it.
struct importProgress {
  std::string requestKey;
  std::string documentID;
  int64_t done = 0;   // parts known to be saved
  int64_t parts = 0;  // parts of the file
  int64_t saved = 0;  // characters known to be saved
  int64_t total = 0;  // characters of the file
};

// A copy of the failure carrying the import's request key.
Error withRequestKey(const Error& failure, const std::string& requestKey);
// withRequestKey, and the message told where the import stopped; resumable adds how to finish it.
Error stopNote(const Error& failure, const importProgress& progress, bool resumable);

// The command, over the given way of connecting.
Result importDocument(App& app, const base::Context& ctx, const Args& words, const documentConnector& connect);

// velkin document import, as the dispatcher calls it.
Result fileImport(App& app, const base::Context& ctx, const Args& words);

}  // namespace velkin::cli
