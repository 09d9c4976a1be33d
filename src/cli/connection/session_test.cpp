/*
 * Checks when a command prepares its connection and how fillSession rewrites tool input, without a
 * server. The first test runs whole commands in a harness over a transport that records events and
 * fails each request. The fixture tests call fillSession directly and compare the resulting text
 * byte for byte. Both build the catalogues first, since command and tool lookups rely on them.
 */
#include "cli/connection/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/catalogue/catalogue.h"
#include "cli/frame/http_client.h"
#include "cli/testing/connection_testing.h"
#include "cli/testing/guard_testing.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

// What a command asked of its transport, in order; no request reaches a server.
class recordingTransport : public http::Transport {
 public:
  // Failing each request with a network fault stops a command early, yet leaves the order of its
  // first events to inspect.
  http::Result roundTrip(http::Request request) override {
    events.push_back("request " + request.url);
    return testing::transportFault(request, false, base::makeFault(base::FaultKind::Network, "connection refused"));
  }
  void prepare(std::string_view url) override { events.push_back("prepare " + std::string(url)); }
  std::vector<std::string> events;
};

// A command on its way to the endpoint lets the transport prepare the connection once, before its
// first request; a command that never connects does not.
TEST(PrepareConnection, OnlyACommandThatConnectsPreparesAndBeforeItsFirstRequest) {
  const std::string endpoint = "https://mcp.test/mcp";
  struct Case {
    std::vector<std::string> words;
    bool connects;
  };
  // The false cases end before connecting: "many" is no number for --limit, and the last two run
  // without a session.
  const Case cases[] = {
      {{"task", "list"}, true},
      {{"whoami"}, true},
      {{"tool", "list_tasks"}, true},
      {{"task", "list", "--limit", "many"}, false},
      {{"version"}, false},
      {{"notifications"}, false},
  };
  startup::buildCatalogues();
  for (const auto& c : cases) {
    RunHarness h;
    h.env = {{"VELKIN_ENDPOINT", endpoint}, {"VELKIN_ACCESS_TOKEN", "t"}};
    // The test keeps its own reference so that the events can be read after the run.
    auto transport = std::make_shared<recordingTransport>();
    Options o = h.options();
    o.HTTPClient = std::make_shared<HttpClient>(transport);
    testing::runInHarness(h, c.words, std::move(o));
    const std::string name = c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : "");
    if (!c.connects) {
      // The streamed message is evaluated only when the expectation fails, so front() is not
      // reached on an empty list.
      EXPECT_TRUE(transport->events.empty()) << name << ": " << transport->events.front();
      continue;
    }
    // Asserted rather than expected, because the next two checks index into the list.
    ASSERT_GE(transport->events.size(), 2u) << name;
    EXPECT_EQ(transport->events[0], "prepare " + endpoint) << name;
    EXPECT_EQ(transport->events[1], "request " + endpoint) << name;
    EXPECT_EQ(std::count_if(transport->events.begin(), transport->events.end(),
                            [](const std::string& e) { return e.starts_with("prepare"); }),
              1)
        << name;
  }
}

const std::string upper = "2F1D6C1E-8B7A-4C1E-9D3A-5E6F7A8B9C0D";
const std::string lower = "2f1d6c1e-8b7a-4c1e-9d3a-5e6f7a8b9c0d";

class FillSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startup::buildCatalogues(); }

  App appWith(std::string workSession) const {
    App app = newApp(RunHarness().options());
    app.workSession = std::move(workSession);
    return app;
  }

  // Takes the text as given, spacing included; a false result from rawInput means no error.
  static encodedInput raw(std::string text) {
    encodedInput out;
    EXPECT_FALSE(rawInput(std::move(text), out));
    return out;
  }

  // Folds success and failure into one string so that a case needs a single comparison. The
  // "error: " prefix cannot be mistaken for a JSON object.
  static std::string filled(const App& app, std::string_view tool, const encodedInput& input) {
    auto got = fillSession(app, tool, input);
    if (auto* e = std::get_if<Error>(&got)) return "error: " + e->message;
    return std::get<encodedInput>(got).text();
  }
};

TEST_F(FillSessionTest, AddsTheKeyOnlyWhereTheToolTakesOne) {
  const std::string tool = *workSessionTools().begin();
  // Odd spacing and keys out of order reveal re-encoding: untouched input keeps both, while filled
  // input comes back compact with "a" before "b".
  const std::string spaced = " { \"b\" : 1, \"a\" : 2 } ";
  struct Case {
    std::string workSession;
    std::string tool;
    std::string input;
    std::string want;
  };
  // In order: no work session, a tool that takes none, three inputs that gain the key, and two
  // whose own value stays.
  const std::vector<Case> cases = {
      {"", tool, spaced, spaced},
      {upper, "echo", spaced, spaced},
      {upper, tool, spaced, R"({"a":2,"b":1,"work_session":")" + lower + "\"}"},
      {upper, tool, "{}", R"({"work_session":")" + lower + "\"}"},
      {upper, "get_work_session", spaced, R"({"a":2,"b":1,"session_id":")" + lower + "\"}"},
      {upper, tool, R"( {"work_session" : "mine"})", R"( {"work_session" : "mine"})"},
      {upper, "get_work_session", R"({"session_id":"mine", "z":0})", R"({"session_id":"mine", "z":0})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filled(appWith(c.workSession), c.tool, raw(c.input)), c.want) << c.tool << " " << c.input;
  }
}

TEST_F(FillSessionTest, AnInputThatTheKeyTakesOverTheLimitIsRefused) {
  const std::string tool = *workSessionTools().begin();
  const std::string added = R"(,"work_session":")" + lower + "\"";
  for (size_t size : {inputLimit, inputLimit + 1}) {
    json::Object o;
    // The filled text is to have exactly size bytes. The added member takes 54 and the empty frame
    // 8, leaving size - 62 for the x's. The input before filling is thus size - 54, under the
    // limit in both rounds, so only the added key can cause the refusal.
    o.set("a", std::string(size - added.size() - std::string(R"({"a":""})").size(), 'x'));
    encodedInput in;
    ASSERT_FALSE(encodeInput(o, in));
    const std::string got = filled(appWith(upper), tool, in);
    if (size > inputLimit) {
      EXPECT_EQ(got, "error: " + std::string(inputTooLargeMessage));
    } else {
      EXPECT_EQ(got.size(), inputLimit);
    }
  }
}

}  // namespace
}  // namespace velkin::cli
