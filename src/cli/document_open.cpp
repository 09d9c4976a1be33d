/*
 * Reports a failure to resolve first, otherwise notConnected; the connection is left untouched.
 */
#include "cli/document_session.h"
#include "cli/pending_commands.h"

namespace velkin::cli {

Result openDocumentSession(App& app, const base::Context&, documentConnection&) {
  if (Result e = app.resolve()) return e;
  return notConnected();
}

}  // namespace velkin::cli
