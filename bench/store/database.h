// One libpq connection to the benchmark's cluster, with the few calls the benchmark makes.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <string_view>
#include <vector>

namespace velkin::bench {

// What one statement gave: its rows as text ("" for NULL), or the server's message and SQLSTATE.
struct Outcome {
  bool ok = false;
  std::string state;
  std::string message;
  std::vector<std::vector<std::string>> rows;
};

class Database {
 public:
  // Connects over the Unix socket in the folder as role velkin_test to database postgres; throws on failure.
  explicit Database(const std::string& socketFolder);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Outcome exec(std::string_view sql);
  // Like exec, but gives up after the time: PostgreSQL cannot stop a JIT compilation, so the connection
  // is then dropped, its backend told to end, and a new connection set up again (state "57014").
  Outcome execWithin(std::string_view sql, int ms);
  // Statements every connection runs first (settings, the statement being measured), replayed after a
  // new connection; forget drops one.
  void keep(const std::string& sql);
  void forget(const std::string& sql);
  // Like exec, but throws std::runtime_error with the server's message when it fails.
  Outcome must(std::string_view sql);

 private:
  void connect();
  std::string folder_;
  std::vector<std::string> kept_;
  PGconn* conn_ = nullptr;
};

// The text as a SQL string literal.
std::string literal(std::string_view text);

}  // namespace velkin::bench
