#include "cli/documents/document_session.h"

#include "cli/frame/input.h"

namespace velkin::cli {

Result send(const base::Context& ctx, documentSession& session, std::string_view tool, const json::Object& input,
            json::Value& result) {
  std::string encoded = encodeInput(input);
  if (encoded.size() > inputLimit) return usageError(std::string(inputTooLargeMessage));
  return session.call(ctx, tool, encoded, result);
}

}  // namespace velkin::cli
