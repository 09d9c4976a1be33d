/*
 * Passes a tool call to the session only once its input has been encoded or has passed the size
 * check; a failure there is returned and the session is not called.
 */
#include "cli/documents/document_session.h"

#include "cli/frame/input.h"

namespace velkin::cli {

Result send(const base::Context& ctx, documentSession& session, std::string_view tool, const json::Object& input,
            json::Value& result) {
  encodedInput encoded;
  if (Result e = encodeInput(input, encoded)) return e;
  return session.call(ctx, tool, encoded, result);
}

Result send(const base::Context& ctx, documentSession& session, std::string_view tool, const encodedInput& input,
            json::Value& result) {
  if (Result e = checkInputLimit(input)) return e;
  return session.call(ctx, tool, input, result);
}

}  // namespace velkin::cli
