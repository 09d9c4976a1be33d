// What the document commands need of a connection: one tool call at a time with a JSON object, its
// structured result or its failure, and a session and deadline that are released together.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/process/context.h"
#include "base/json/json.h"
#include "cli/frame/app.h"
#include "cli/frame/input.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// A connected session.
class documentSession {
 public:
  virtual ~documentSession() = default;
  // Calls the tool with the encoded input; on success result holds the structured result.
  virtual Result call(const base::Context& ctx, std::string_view tool, const encodedInput& input,
                      json::Value& result) = 0;
};

// The work of a document command on a connected session, within the command deadline.
using documentWork = std::function<Result(documentSession& session, const base::Context& ctx)>;

// Settles the endpoint, starts the command deadline, chooses the token and connects, then runs the
// work; the session is closed and then the deadline released on every way out.
using documentConnector = std::function<Result(App& app, const base::Context& ctx, const documentWork& work)>;

// The connector of the real service.
Result connectDocumentSession(App& app, const base::Context& ctx, const documentWork& work);

// Encodes the input and calls the tool; an encoding over 61,440 bytes is refused before anything is sent.
Result send(const base::Context& ctx, documentSession& session, std::string_view tool, const json::Object& input,
            json::Value& result);
// Calls the tool with an input encoded already, refused in the same way when it is over 61,440 bytes.
Result send(const base::Context& ctx, documentSession& session, std::string_view tool, const encodedInput& input,
            json::Value& result);

}  // namespace velkin::cli
