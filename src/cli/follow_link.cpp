#include "cli/follow_link.h"

#include "cli/pending_commands.h"

namespace velkin::cli {

namespace {

// Stands in until the MCP session is built: every connection fails.
class unconnectedLink : public followLink {
 public:
  Result open(const base::Context&) override { return notConnected(); }
  bool connected() const override { return false; }
  followCall call(const base::Context&, const json::Object&) override { return {nullptr, notConnected(), {}}; }
  void close(const base::Context&) override {}
  void drop() override {}
};

}  // namespace

Result sessionLink(App&, const base::Context&, std::unique_ptr<followLink>& link) {
  link = std::make_unique<unconnectedLink>();
  return std::nullopt;
}

}  // namespace velkin::cli
