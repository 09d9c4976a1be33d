// In-process runs of the command line against local servers, with the failure envelope read back.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/http/socket_transport.h"
#include "base/json/json.h"
#include "cli/frame/http_client.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli::testing {

struct runOutcome {
  int exit = -1;
  std::string out;
  std::string err;
  json::Object envelope;  // the failure envelope; empty on success

  std::string text(std::string_view key) const {
    const json::Value* v = envelope.find(key);
    return v && v->isString() ? v->asString() : std::string();
  }
  json::Value result() const {
    auto parsed = json::parse(out);
    return parsed ? *parsed.value : json::Value();
  }
};

// A client that ignores the proxy variables, so loopback requests stay on this machine.
inline std::shared_ptr<HttpClient> localClient() {
  http::SocketOptions o;
  o.environmentProxy = false;
  return std::make_shared<HttpClient>(std::make_shared<http::SocketTransport>(o));
}

// The failure envelope among the lines of standard error; empty when there is none.
inline json::Object envelopeOf(const std::string& err) {
  json::Object envelope;
  for (const std::string& line : linesOf(err)) {
    auto parsed = json::parse(line);
    if (!parsed || !parsed.value->isObject()) continue;
    const json::Object& o = parsed.value->asObject();
    if (o.contains("code") && o.contains("data") && !o.contains("msg")) envelope = o;
  }
  return envelope;
}

// Runs the command line with options built from h (h.options() and any changes) and reads back
// what h captured.
inline runOutcome runInHarness(const RunHarness& h, const std::vector<std::string>& args, Options o) {
  runOutcome r;
  r.exit = Run(base::Context::background(), args, std::move(o));
  r.out = h.stdoutText();
  r.err = h.stderrText();
  r.envelope = envelopeOf(r.err);
  return r;
}

inline runOutcome runVelkin(const std::vector<std::string>& args, std::map<std::string, std::string> env,
                            std::string input = "") {
  RunHarness h;
  h.env = std::move(env);
  h.input = std::move(input);
  startup::buildCatalogues();
  Options o = h.options();
  o.HTTPClient = localClient();
  return runInHarness(h, args, std::move(o));
}

}  // namespace velkin::cli::testing
