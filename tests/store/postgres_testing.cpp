/*
 * Runs the store tests' SQL over one libpq connection whose transaction is opened in the
 * constructor and not committed by this code, so closing the connection discards the work.
 * PostgreSQL refuses further statements in a transaction after an error until a rollback.
 * planFailure and failureCode, which expect errors, therefore wrap their statement in a savepoint,
 * while the other methods throw and leave the transaction aborted. Each PGresult sits in a Result
 * that clears it, and columnSet and value are built on column.
 */
#include "postgres_testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "sql_lint.h"

namespace velkin::store::testing {

std::string testFile(std::string_view name) {
  std::string path = std::string(VELKIN_SOURCE_DIR) + "/tests/store/" + std::string(name);
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

// r is null when libpq could not make a result at all; the connection then holds the message.
// Trailing line breaks and blanks are cut so the text fits inside a longer one.
std::string message(PGconn* conn, PGresult* r) {
  std::string m = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return m;
}

// Statements without rows end in COMMAND_OK and those with rows in TUPLES_OK. A null result reads
// as a fatal error, so it counts as a failure too.
bool ok(PGresult* r) {
  auto s = PQresultStatus(r);
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Owns the result and clears it at the end of the scope, also when an exception leaves it. Do not
// copy one: both copies would clear the same result.
struct Result {
  PGresult* r;
  ~Result() { PQclear(r); }
};

}  // namespace

PGconn* connectTestCluster() {
  const char* host = std::getenv("VELKIN_TEST_PGHOST");
  if (host == nullptr || *host == '\0')
    throw std::runtime_error("VELKIN_TEST_PGHOST is not set: the store tests need the cluster of scripts/test-postgres");
  std::error_code ec;
  // libpq takes a host that begins with a slash as a socket folder, so a relative path has to be
  // made absolute first. On failure canonical sets ec, which is checked next.
  std::string folder = std::filesystem::canonical(host, ec).string();
  if (ec) throw std::runtime_error(std::string("no test cluster at ") + host);
  const char* keys[] = {"host", "user", "dbname", nullptr};
  const char* values[] = {folder.c_str(), "velkin_test", "postgres", nullptr};
  PGconn* conn = PQconnectdbParams(keys, values, 0);
  if (PQstatus(conn) != CONNECTION_OK) {
    // The message is copied before PQfinish, which frees the connection and its text. A failed
    // connection still has to be finished.
    std::string m = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach the test cluster at " + folder + ": " + m);
  }
  return conn;
}

TestDatabase::TestDatabase() {
  conn_ = connectTestCluster();
  run("SET client_min_messages=warning; BEGIN");
  runFile("schema.sql");
}

TestDatabase::~TestDatabase() {
  if (conn_) PQfinish(conn_);
}

// The copy into a std::string gives PQexec the terminating zero that a string_view may lack. With
// several statements, the server stops at the first one that fails.
void TestDatabase::run(std::string_view sql) {
  Result r{PQexec(conn_, std::string(sql).c_str())};
  if (!ok(r.r)) throw std::runtime_error(message(conn_, r.r));
}

void TestDatabase::runFile(std::string_view name) { run(testFile(name)); }

// Prepares the text under a fresh name, v1, v2 and so on, then plans it with NULL for every
// parameter. Nothing is executed, since EXPLAIN without ANALYZE only plans.
std::optional<std::string> TestDatabase::planFailure(std::string_view sql) {
  std::string name = "v" + std::to_string(++statements_);
  run("SAVEPOINT plan");
  std::optional<std::string> failure;
  bool prepared = false;
  {
    Result r{PQexec(conn_, ("PREPARE " + name + " AS " + std::string(sql)).c_str())};
    prepared = ok(r.r);
    if (!prepared) failure = "PREPARE: " + message(conn_, r.r);
  }
  if (!failure) {
    std::string call = "EXPLAIN (COSTS OFF) EXECUTE " + name;
    int n = parameterCount(sql);
    // Three parameters give "EXECUTE v1(NULL,NULL,NULL)"; with none, no brackets are added.
    for (int i = 0; i < n; ++i) call += i == 0 ? "(NULL" : ",NULL";
    if (n > 0) call += ")";
    Result planned{PQexec(conn_, call.c_str())};
    if (!ok(planned.r)) failure = "EXPLAIN EXECUTE: " + message(conn_, planned.r);
  }
  // A prepared statement outlives a rolled-back savepoint; a failed PREPARE left none.
  run(failure ? "ROLLBACK TO SAVEPOINT plan" : "RELEASE SAVEPOINT plan");
  // Runs after the savepoint is settled, because an aborted transaction would refuse the
  // DEALLOCATE.
  if (prepared) run("DEALLOCATE " + name);
  return failure;
}

std::vector<std::string> TestDatabase::column(std::string_view sql, const std::vector<std::string>& params) {
  std::vector<const char*> p;
  for (const std::string& s : params) p.push_back(s.c_str());
  Result r{PQexecParams(conn_, std::string(sql).c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr,
                        nullptr, 0)};
  if (!ok(r.r)) throw std::runtime_error(message(conn_, r.r));
  std::vector<std::string> out;
  for (int i = 0; i < PQntuples(r.r); ++i)
    out.push_back(PQgetisnull(r.r, i, 0) ? "<null>" : PQgetvalue(r.r, i, 0));
  return out;
}

namespace {

// No parameter types are given, so the server infers them; an empty optional becomes a null
// pointer, which libpq sends as NULL.
PGresult* execute(PGconn* conn, std::string_view sql, const Params& params) {
  std::vector<const char*> p;
  for (const auto& v : params) p.push_back(v ? v->c_str() : nullptr);
  return PQexecParams(conn, std::string(sql).c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr,
                      0);
}

}  // namespace

Rows TestDatabase::rows(std::string_view sql, const Params& params) {
  Result r{execute(conn_, sql, params)};
  if (!ok(r.r)) throw std::runtime_error(message(conn_, r.r));
  Rows out(static_cast<size_t>(PQntuples(r.r)));
  for (int i = 0; i < PQntuples(r.r); ++i)
    for (int j = 0; j < PQnfields(r.r); ++j)
      out[static_cast<size_t>(i)].push_back(PQgetisnull(r.r, i, j) ? "<null>" : PQgetvalue(r.r, i, j));
  return out;
}

std::string TestDatabase::failureCode(std::string_view sql, const Params& params) {
  run("SAVEPOINT attempt");
  std::string code;
  {
    Result r{execute(conn_, sql, params)};
    if (!ok(r.r)) {
      const char* state = PQresultErrorField(r.r, PG_DIAG_SQLSTATE);
      // The "?" stands for an error without an SQLSTATE. It keeps code non-empty for every
      // failure, which the choice between release and rollback below relies on.
      code = state ? state : "?";
    }
  }
  run(code.empty() ? "RELEASE SAVEPOINT attempt" : "ROLLBACK TO SAVEPOINT attempt");
  return code;
}

std::set<std::string> TestDatabase::columnSet(std::string_view sql, const std::vector<std::string>& params) {
  auto rows = column(sql, params);
  return {rows.begin(), rows.end()};
}

std::string TestDatabase::value(std::string_view sql, const std::vector<std::string>& params) {
  auto rows = column(sql, params);
  // No row and several rows are both errors, so a caller never gets the first of many by accident.
  if (rows.size() != 1) throw std::runtime_error("expected one row, got " + std::to_string(rows.size()));
  return rows[0];
}

int parameterCount(std::string_view sql) {
  std::set<int> numbers = parameterNumbers(sql);
  // The set is sorted, so its last element is the highest: $1 and $3 give 3, not 2.
  return numbers.empty() ? 0 : *numbers.rbegin();
}

}  // namespace velkin::store::testing
