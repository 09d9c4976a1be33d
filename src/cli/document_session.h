// What the document commands need of a connection: one tool call at a time with a JSON object, its
// structured result or its failure, and a session and deadline that are released together.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/context.h"
#include "base/json.h"
#include "cli/app.h"
#include "cli/error.h"

namespace velkin::cli {

// A connected session. Dropping it closes it.
class documentSession {
 public:
  virtual ~documentSession() = default;
  // Calls the tool with the encoded JSON object; on success result holds the structured result.
  virtual Result call(const base::Context& ctx, std::string_view tool, const std::string& input,
                      json::Value& result) = 0;
};

// The command deadline and the session made under it. Released in the reverse order of their making:
// the session is closed first, then the deadline ends.
struct documentConnection {
  base::Context ctx = base::Context::background();
  std::unique_ptr<documentSession> session;

  documentConnection() = default;
  documentConnection(const documentConnection&) = delete;
  documentConnection& operator=(const documentConnection&) = delete;
  ~documentConnection() {
    if (session) {
      session.reset();
      ctx.cancel();
    }
  }
};

// Settles the endpoint, starts the command deadline, chooses the token and connects.
using documentOpener = std::function<Result(App& app, const base::Context& ctx, documentConnection& out)>;

// The opener of the real connection.
Result openDocumentSession(App& app, const base::Context& ctx, documentConnection& out);

// Encodes the input and calls the tool; an encoding over 61,440 bytes is refused before anything is sent.
Result send(const base::Context& ctx, documentSession& session, std::string_view tool, const json::Object& input,
            json::Value& result);

}  // namespace velkin::cli
