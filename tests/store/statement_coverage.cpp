// statement-coverage: after the store tests, proves from the test cluster's statement log that each
// statement value of the catalogue ran on rows at least once without failing.
//
//   statement-coverage LOG
//
// LOG is the cluster's JSON log (scripts/test-postgres logs every statement). A statement value
// that never ran, or whose every run failed, fails the check. Only a whole run of the tests can
// tell, so the check runs when VELKIN_STATEMENT_COVERAGE is 1 (scripts/run-tests sets it) and is
// skipped (77) otherwise.
#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/json/json.h"
#include "base/panic/panic.h"
#include "postgres_testing.h"
#include "store/registry/registry.h"
#include "store_build_testing.h"

namespace {

using namespace velkin;

constexpr int skipped = 77;
const std::string marker = "SELECT 'statement coverage: the log is complete up to here'";

struct Runs {
  int executed = 0;
  int failed = 0;
};

// The text a log entry says ran: "execute <name>: TEXT" (extended protocol) or "statement: TEXT".
bool ranText(const std::string& message, std::string& text) {
  if (message.rfind("statement: ", 0) == 0) {
    text = message.substr(11);
    return true;
  }
  if (message.rfind("execute ", 0) == 0) {
    size_t at = message.find(": ");
    if (at == std::string::npos) return false;
    text = message.substr(at + 2);
    return true;
  }
  return false;
}

const std::string* field(const json::Value& entry, std::string_view key) {
  const json::Value* v = entry.asObject().find(key);
  return v && v->isString() ? &v->asString() : nullptr;
}

// Reads the log; true once the marker has been logged (every earlier statement is then in it too).
bool readLog(const std::string& path, std::unordered_map<std::string, Runs>& runs) {
  runs.clear();
  std::ifstream in(path);
  std::string line, text;
  bool complete = false;
  while (std::getline(in, line)) {
    json::Parsed p = json::parse(line);
    if (!p || p.value->type() != json::Type::Object) continue;
    const std::string* severity = field(*p.value, "error_severity");
    const std::string* message = field(*p.value, "message");
    if (!severity || !message) continue;
    if (*severity == "LOG" && ranText(*message, text)) {
      if (text == marker) complete = true;
      ++runs[text].executed;
    } else if (*severity == "ERROR") {
      if (const std::string* statement = field(*p.value, "statement")) ++runs[*statement].failed;
    }
  }
  return complete;
}

std::string label(const store::CatalogueValue& v) { return v.key ? v.name + " " + *v.key : v.name; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: statement-coverage LOG\n");
    return 2;
  }
  const char* enforce = std::getenv("VELKIN_STATEMENT_COVERAGE");
  if (enforce == nullptr || std::string(enforce) != "1") {
    std::printf("statement-coverage: skipped, a part of the tests ran (scripts/run-tests runs them all)\n");
    return skipped;
  }
  try {
    store::testing::buildStoreAfterMail();
  } catch (const base::Panic& p) {
    std::fprintf(stderr, "%s\n", p.what());
    return 2;
  }

  // One statement of our own, and then wait until the log holds it.
  try {
    PGconn* conn = store::testing::connectTestCluster();
    PQclear(PQexec(conn, marker.c_str()));
    PQfinish(conn);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "statement-coverage: %s\n", e.what());
    return 1;
  }
  std::unordered_map<std::string, Runs> runs;
  for (int tries = 0; !readLog(argv[1], runs); ++tries) {
    if (tries == 100) {
      std::fprintf(stderr, "statement-coverage: the log %s never showed the check's own statement\n", argv[1]);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  int values = 0, ran = 0;
  std::vector<std::string> never;
  for (const store::CatalogueValue& v : store::catalogueValues()) {
    if (v.kind != store::ValueKind::statement) continue;
    ++values;
    auto it = runs.find(v.text);
    if (it != runs.end() && it->second.executed > it->second.failed) {
      ++ran;
    } else {
      never.push_back(label(v));
    }
  }
  for (const std::string& v : never) std::printf("never ran on rows: %s\n", v.c_str());
  std::printf("statement-coverage: %d of %d statement values ran on rows\n", ran, values);
  return never.empty() ? 0 : 1;
}
