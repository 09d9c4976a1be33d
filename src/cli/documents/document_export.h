// velkin document export: a document read page by page as one revision and written to a local file
// whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/process/context.h"
#include "cli/frame/app.h"
#include "cli/documents/document_session.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// The characters one get_document page asks for, and the most pages and reads of one document.
inline constexpr int64_t pageCharacters = 16000;
inline constexpr int64_t mostPages = 4096;
inline constexpr int mostReads = 3;

// A whole document as one revision.
struct documentRead {
  std::string text;
  std::string id;
  int64_t revision = 0;
  int64_t characters = 0;
  int64_t pages = 0;
};

// Reads the document in pages; a read whose pages change revision starts again, three reads at most
// (then exit 4 "conflict"). Pages that do not add up to the stated characters, an offset that does
// not grow or a page past the last allowed are errUnknownResult.
Result readDocument(const base::Context& ctx, documentSession& session, const std::string& id, documentRead& out);

// Writes bytes to the path through a private temporary file in its folder. Without force the file is
// linked into place, which never replaces an existing file (exit 2 "usage"); with force it is renamed
// over a regular file or a link, and a folder, device, pipe or socket there is refused. Other failures
// are exit 9 "file_write_failed"; the temporary file never stays.
Result writeWhole(const std::string& path, std::string_view bytes, bool force);

// The command, over the given way of connecting.
Result exportDocument(App& app, const base::Context& ctx, const Args& words, const documentConnector& connect);

// velkin document export, as the dispatcher calls it.
Result fileExport(App& app, const base::Context& ctx, const Args& words);

}  // namespace velkin::cli
