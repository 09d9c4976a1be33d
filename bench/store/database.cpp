/*
 * Runs SQL text over a single libpq connection and turns each result into an Outcome, through one
 * shared helper for the blocking and the time-limited call. Statements that were kept are replayed
 * whenever the connection is set up again, so a session lost to a timeout comes back with its
 * settings. Failures of a statement are returned as data, except through must, which throws.
 */
#include "database.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace velkin::bench {

Database::Database(const std::string& link) {
  // libpq takes a socket folder only as an absolute path.
  std::error_code ec;
  std::string socketFolder = std::filesystem::canonical(link, ec).string();
  if (ec) throw std::runtime_error("no cluster at " + link);
  folder_ = socketFolder;
  connect();
}

namespace {

void quiet(void*, const char*) {}

// Adds one result to the outcome: its rows replace those of an earlier one; an error marks it failed.
void take(PGconn* conn, PGresult* r, Outcome& out) {
  auto status = PQresultStatus(r);
  if (status == PGRES_TUPLES_OK) {
    out.rows.clear();
    for (int i = 0; i < PQntuples(r); ++i) {
      std::vector<std::string> row;
      // PQgetvalue gives an empty string for NULL, so the two look alike in the rows.
      for (int j = 0; j < PQnfields(r); ++j) row.emplace_back(PQgetvalue(r, i, j));
      out.rows.push_back(std::move(row));
    }
  } else if (status != PGRES_COMMAND_OK) {
    out.ok = false;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    out.state = state ? state : "";
    out.message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    while (!out.message.empty() && (out.message.back() == '\n' || out.message.back() == ' ')) out.message.pop_back();
  }
}

}  // namespace

void Database::connect() {
  const char* keys[] = {"host", "user", "dbname", nullptr};
  const char* values[] = {folder_.c_str(), "velkin_test", "postgres", nullptr};
  conn_ = PQconnectdbParams(keys, values, 0);
  if (PQstatus(conn_) != CONNECTION_OK) {
    std::string m = PQerrorMessage(conn_);
    PQfinish(conn_);
    conn_ = nullptr;
    throw std::runtime_error("cannot reach the cluster at " + folder_ + ": " + m);
  }
  PQsetNoticeProcessor(conn_, quiet, nullptr);
  // Empty on the first connection; after a timeout this restores the session in the order the
  // statements were kept.
  for (const auto& sql : kept_) must(sql);
}

void Database::keep(const std::string& sql) {
  // Runs before it is stored, so a statement that fails throws and is never replayed.
  must(sql);
  kept_.push_back(sql);
}

void Database::forget(const std::string& sql) {
  // Removes every equal copy from the replay list; what the statement did to the current session
  // stays.
  kept_.erase(std::remove(kept_.begin(), kept_.end(), sql), kept_.end());
}

Outcome Database::execWithin(std::string_view sql, int ms) {
  if (!PQsendQuery(conn_, std::string(sql).c_str())) return exec(sql);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (PQisBusy(conn_)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      // The process number must be read before PQfinish, which frees the connection; the old
      // backend may still be working, so it is ended from the new one.
      int pid = PQbackendPID(conn_);
      PQfinish(conn_);
      conn_ = nullptr;
      connect();
      exec("SELECT pg_terminate_backend(" + std::to_string(pid) + ")");
      Outcome out;
      out.state = "57014";
      out.message = "given up";
      return out;
    }
    pollfd p{PQsocket(conn_), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
    if (!PQconsumeInput(conn_)) break;
  }
  // The last result is the outcome; an error ends the string of statements.
  Outcome out;
  out.ok = true;
  // libpq accepts no further command until PQgetResult has returned null, so the results are read
  // to the end even after an error.
  while (PGresult* r = PQgetResult(conn_)) {
    take(conn_, r, out);
    PQclear(r);
  }
  return out;
}

Database::~Database() { PQfinish(conn_); }

Outcome Database::exec(std::string_view sql) {
  Outcome out;
  out.ok = true;
  PGresult* r = PQexec(conn_, std::string(sql).c_str());
  take(conn_, r, out);
  PQclear(r);
  return out;
}

Outcome Database::must(std::string_view sql) {
  Outcome out = exec(sql);
  if (!out.ok) throw std::runtime_error(out.message);
  return out;
}

std::string literal(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // A quote is doubled: O'Neil becomes 'O''Neil'.
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

}  // namespace velkin::bench
