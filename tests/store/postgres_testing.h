// The store tests' PostgreSQL: one connection to the test cluster, inside one transaction that holds
// the schema fixture and is rolled back at the end. The cluster's socket folder comes from
// VELKIN_TEST_PGHOST; without it, or without a cluster there, the test fails.
#pragma once

#include <libpq-fe.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::store::testing {

// Parameters that may be NULL, and rows of text values.
using Params = std::vector<std::optional<std::string>>;
using Rows = std::vector<std::vector<std::string>>;

class TestDatabase {
 public:
  // Connects, begins the transaction and loads tests/store/schema.sql. Throws std::runtime_error
  // when the cluster is not there.
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // Runs SQL that must succeed (several statements allowed); throws with the server's message.
  void run(std::string_view sql);
  // Runs a SQL file of the tests folder.
  void runFile(std::string_view name);

  // PREPAREs the text with untyped parameters and plans it with EXPLAIN (COSTS OFF) EXECUTE on
  // NULLs; gives the server's message when either fails.
  std::optional<std::string> planFailure(std::string_view sql);

  // The first column of every row, with the text parameters; throws on failure.
  std::vector<std::string> column(std::string_view sql, const std::vector<std::string>& params = {});
  std::set<std::string> columnSet(std::string_view sql, const std::vector<std::string>& params = {});
  // The one value of a one-row, one-column result ("" for NULL, and "<null>" when asked to mark it).
  std::string value(std::string_view sql, const std::vector<std::string>& params = {});
  // Every row, each value as text ("<null>" for NULL), with parameters that may be NULL; throws on failure.
  Rows rows(std::string_view sql, const Params& params = {});
  // The SQLSTATE the statement fails with, run inside a savepoint; "" when it succeeds.
  std::string failureCode(std::string_view sql, const Params& params);
  // The connection, for code that runs its own statements inside the transaction.
  PGconn* connection() const { return conn_; }

 private:
  PGconn* conn_ = nullptr;
  int statements_ = 0;
};

// A connection of its own to the test cluster, outside any transaction; throws when the cluster is
// not there. The caller closes it with PQfinish.
PGconn* connectTestCluster();
// The text of a file of the tests folder (tests/store).
std::string testFile(std::string_view name);

// The highest $n the text names outside quotes, 0 for none.
int parameterCount(std::string_view sql);

}  // namespace velkin::store::testing
