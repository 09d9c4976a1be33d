/*
 * Connects the document commands to a live session: the app is resolved first, then the work runs
 * inside withSession and makes its calls through a thin adapter.
 */
#include "cli/documents/document_session.h"
#include "cli/connection/session.h"

namespace velkin::cli {

namespace {

class liveSession : public documentSession {
 public:
  explicit liveSession(session& s) : s_(s) {}
  Result call(const base::Context& ctx, std::string_view tool, const encodedInput& input,
              json::Value& result) override {
    auto answer = s_.call(ctx, tool, input);
    if (auto* e = std::get_if<Error>(&answer)) return *e;
    result = std::move(std::get<json::Value>(answer));
    return std::nullopt;
  }

 private:
  session& s_;
};

}  // namespace

Result connectDocumentSession(App& app, const base::Context& ctx, const documentWork& work) {
  if (Result e = app.resolve()) return e;
  return withSession(app, ctx, [&work](session& s, const base::Context& deadline) {
    // The adapter only borrows the session, so the work must not keep it after returning.
    liveSession live(s);
    return work(live, deadline);
  });
}

}  // namespace velkin::cli
