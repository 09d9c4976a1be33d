/*
 * Checks query parsing on its own, then runs a LocalServer on a thread and sends it a real request
 * over loopback through SocketTransport. The server is closed and its thread joined before the
 * server object goes, since serve works on its members.
 */
#include "base/http/local_server.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/http/socket_transport.h"
#include "base/http/test_server.h"

namespace velkin::http {
namespace {

using namespace std::chrono_literals;

TEST(LocalServerTest, QueryParams) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The empty piece between two ampersands is skipped, c without an equals sign gets an empty
  // value, %zz stays for want of hex digits, and %41 in a name turns into A.
  EXPECT_EQ(queryParams("a=1&b=x%20y+z&&c&a=2&d=%zz&%41=%e2%82%ac"),
            (Pairs{{"a", "1"}, {"b", "x y z"}, {"c", ""}, {"a", "2"}, {"d", "%zz"}, {"A", "\xE2\x82\xAC"}}));
  EXPECT_EQ(queryValue("a=1&a=2", "a"), "1");
  EXPECT_EQ(queryValue("a=1", "b"), std::nullopt);
}

// One request a connection, its body read first; a port is had by one server only.
TEST(LocalServerTest, AnswersEachRequestAndHoldsItsPort) {
  const int port = testing::BoundSocket().port();
  auto server = LocalServer::bind(
      "127.0.0.1", port,
      [](const ServerRequest& req, ServerAnswer& res) {
        res.headers.add("X-Seen", req.method + " " + req.path + " " + req.query + " " +
                                      req.headers.get("X-Mark").value_or("-"));
        res.body = "ok";
      },
      2s);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(LocalServer::bind("127.0.0.1", port, [](const ServerRequest&, ServerAnswer&) {}, 2s), nullptr);
  // The socket has listened since bind, so the request may connect before this thread reaches its
  // loop.
  std::thread serving([&] { server->serve(); });

  SocketOptions o;
  o.environmentProxy = false;
  SocketTransport transport(o);
  Request r;
  r.method = "POST";
  r.url = "http://127.0.0.1:" + std::to_string(port) + "/p/q?x=1";
  // Far larger than one 4096-byte read of the server, yet under its 1 MiB body limit.
  r.body = std::string(100000, 'b');
  r.headers.add("X-Mark", "m");
  auto got = transport.roundTrip(std::move(r));
  ASSERT_TRUE(got.ok()) << got.fault->text();
  EXPECT_EQ(got.response.status, 200);
  EXPECT_EQ(got.response.headers.get("X-Seen"), "POST /p/q x=1 m");
  EXPECT_EQ(readAll(*got.response.body).data, "ok");

  server->close();
  serving.join();
  EXPECT_FALSE(server->listening());
}

}  // namespace
}  // namespace velkin::http
