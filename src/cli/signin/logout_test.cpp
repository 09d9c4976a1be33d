/*
 * Runs the logout command through a harness against a scripted local authorization server and
 * checks what the user and the disk end up with. Most cases save credentials whose endpoint,
 * issuer and token address point at that server, run the command, then compare exit code, standard
 * output, standard error, the credentials file and the requests the server saw. The fixture gives
 * a case its own temporary configuration directory and server, so cases share no state. Across the
 * cases, a revocation that was tried and not confirmed keeps the file, while a plain logout or one
 * with nothing usable to revoke deletes it.
 */
#include "cli/signin/logout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/files/files.h"
#include "base/files/temp_dir_testing.h"
#include "cli/testing/fake_auth_server_testing.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

using base::testing::TempDir;
using testing::FakeServer;

struct Logout {
  TempDir tmp;
  // Its initializer reads tmp, so it must stay declared after it. Nothing here creates the
  // directory: save() does, or the case itself.
  std::string dir = tmp / "velkin";
  FakeServer server;
  RunHarness h;

  // The command under test finds its files through this variable, so it is set before a case can
  // call run().
  Logout() { h.env["VELKIN_CONFIG_DIR"] = dir; }

  // The issuer ends in a slash that server.base() alone does not add. An empty refresh leaves the
  // access token "at-1" in place.
  credentials saved(std::string refresh = "rt-1") const {
    credentials c;
    c.Endpoint = server.url("/mcp");
    c.Resource = c.Endpoint;
    c.Issuer = server.base() + "/";
    c.ClientID = "client-1";
    c.TokenURL = server.url("/token");
    c.AccessToken = "at-1";
    c.TokenType = "Bearer";
    c.RefreshToken = std::move(refresh);
    return c;
  }
  // A failed ASSERT returns from this helper only; the calling test goes on.
  void save(const credentials& c) const {
    ASSERT_FALSE(base::makePrivateDir(dir));
    ASSERT_EQ(store(dir).save(c), nullptr);
  }
  bool fileThere() const { return store(dir).exists(); }
  // Counts POSTs only, so the lookup of the metadata document does not show up among the
  // revocations.
  std::vector<testing::FakeServer::Seen> revocations() const {
    std::vector<testing::FakeServer::Seen> out;
    for (auto& s : server.seen())
      if (s.method == "POST") out.push_back(s);
    return out;
  }
};

// The code and message of the failure envelope on standard error.
Error envelopeError(const std::string& text) {
  // Text that is no JSON object, or a key of another type, leaves the default value in place, and
  // the caller's comparison then fails instead of the parse.
  Error e;
  auto parsed = json::parse(text);
  if (!parsed || !parsed.value->isObject()) return e;
  const json::Object& o = parsed.value->asObject();
  if (auto* code = o.find("code"); code && code->isString()) e.code = code->asString();
  if (auto* message = o.find("message"); message && message->isString()) e.message = message->asString();
  return e;
}

TEST(LogoutTest, AnEmptyFolderLogsNothingOut) {
  Logout l;
  EXPECT_EQ(l.h.run({"logout"}), 0);
  EXPECT_EQ(l.h.stdoutText(), "{\"logged_out\":false,\"revoked\":false}\n");
  EXPECT_EQ(l.h.stderrText(), "");
}

TEST(LogoutTest, DeletesTheSavedSignInWhateverEndpointItNames) {
  Logout l;
  l.save(l.saved());
  // The endpoint given differs from the saved one and the file still goes. Without --revoke the
  // server must see no request at all.
  EXPECT_EQ(l.h.run({"--endpoint", "https://other.test/mcp", "logout"}), 0);
  EXPECT_EQ(l.h.stdoutText(), "{\"logged_out\":true,\"revoked\":false}\n");
  EXPECT_FALSE(l.fileThere());
  EXPECT_TRUE(l.server.seen().empty());
}

TEST(LogoutTest, RevokesAtTheMetadataEndpointFirst) {
  Logout l;
  // The document names the issuer without the trailing slash that saved() writes, and the
  // revocation must still go through.
  l.server.answer("/.well-known/oauth-authorization-server", 200,
                  R"({"issuer": ")" + l.server.base() + R"(", "revocation_endpoint": ")" + l.server.url("/revoke-here") + "\"}");
  l.server.answer("/revoke-here", 200, "{}");
  l.save(l.saved());
  EXPECT_EQ(l.h.run({"logout", "--revoke"}), 0) << l.h.stderrText();
  EXPECT_EQ(l.h.stdoutText(), "{\"logged_out\":true,\"revoked\":true}\n");
  EXPECT_FALSE(l.fileThere());
  auto posts = l.revocations();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].path, "/revoke-here");
  // The refresh token "rt-1" is what gets sent, not the access token "at-1".
  EXPECT_EQ(posts[0].body, "client_id=client-1&token=rt-1&token_type_hint=refresh_token");
}

TEST(LogoutTest, ARefusedRevocationKeepsTheCredentials) {
  struct Case {
    int status;
    int exit;
    std::string code;
    std::string message;
  };
  std::vector<Case> cases = {
      {400, 7, "revocation_failed",
       "the authorization server did not confirm the revocation (HTTP 400); credentials kept"},
      {503, 7, "revocation_failed",
       "the authorization server did not confirm the revocation (HTTP 503); credentials kept"},
      {429, 7, "rate_limited", ""},
  };
  for (const auto& c : cases) {
    Logout l;
    // No metadata document is scripted here, so the revocation is expected at this path instead.
    l.server.answer("/oauth/revoke", c.status, "{}", "application/json", {{"Retry-After", "30"}});
    l.save(l.saved());
    EXPECT_EQ(l.h.run({"logout", "--revoke"}), c.exit);
    EXPECT_EQ(l.h.stdoutText(), "");
    Error e = envelopeError(l.h.stderrText());
    EXPECT_EQ(e.code, c.code) << l.h.stderrText();
    const std::string message = e.message;
    // An empty message in the table skips the exact comparison, as for 429; the ending is still
    // checked below.
    if (!c.message.empty()) {
      EXPECT_EQ(message, c.message);
    }
    EXPECT_TRUE(message.ends_with("; credentials kept")) << message;
    EXPECT_TRUE(l.fileThere());
    // One POST even after 503 or 429: the command does not retry by itself.
    EXPECT_EQ(l.revocations().size(), 1u);
  }
}

TEST(LogoutTest, AMetadataFailureKeepsTheCredentials) {
  Logout l;
  // A failing metadata lookup ends the logout before the file is deleted.
  l.server.answer("/.well-known/oauth-authorization-server", 503);
  l.save(l.saved());
  EXPECT_EQ(l.h.run({"logout", "--revoke"}), 7);
  EXPECT_NE(l.h.stderrText().find("the sign-in service failed; try again; credentials kept"), std::string::npos);
  EXPECT_TRUE(l.fileThere());
}

TEST(LogoutTest, NothingToRevokeStillLogsOut) {
  Logout l;
  // With no refresh token the saved access token is not sent either, so the server sees nothing.
  l.save(l.saved(""));
  EXPECT_EQ(l.h.run({"logout", "--revoke"}), 0);
  EXPECT_EQ(l.h.stdoutText(), "{\"logged_out\":true,\"revoked\":false}\n");
  EXPECT_FALSE(l.fileThere());
  EXPECT_TRUE(l.server.seen().empty());
}

TEST(LogoutTest, AnUnreadableFileIsDeletedUnrevokedWithANote) {
  Logout l;
  ASSERT_FALSE(base::makePrivateDir(l.dir));
  // Written past the store so that the content is broken; the mode set next keeps permissions from
  // being the reason the read fails.
  base::testing::writeText(store(l.dir).path(), "not json");
  ::chmod(store(l.dir).path().c_str(), 0600);
  EXPECT_EQ(l.h.run({"logout", "--revoke"}), 0);
  EXPECT_EQ(l.h.stdoutText(), "{\"logged_out\":true,\"revoked\":false}\n");
  EXPECT_EQ(l.h.stderrText(), "velkin: this velkin cannot read the credentials file, so nothing was revoked\n");
  EXPECT_FALSE(l.fileThere());
}

TEST(LogoutTest, WhatOthersCanWriteIsDeletedUnrevoked) {
  struct Case {
    bool folder;  // else the file
    std::string note;
  };
  std::vector<Case> cases = {
      {true, "velkin: the credentials directory is writable by others, so nothing was revoked\n"},
      {false, "velkin: the credentials file is writable by others, so nothing was revoked\n"},
  };
  for (const auto& c : cases) {
    Logout l;
    // Saved with the store's own modes first; then just one of the two, folder or file, is opened
    // to others, so each note has a single cause.
    l.save(l.saved());
    ::chmod(c.folder ? l.dir.c_str() : store(l.dir).path().c_str(), c.folder ? 0777 : 0666);
    EXPECT_EQ(l.h.run({"logout", "--revoke"}), 0);
    EXPECT_EQ(l.h.stdoutText(), "{\"logged_out\":true,\"revoked\":false}\n");
    EXPECT_EQ(l.h.stderrText(), c.note);
    EXPECT_FALSE(l.fileThere());
    EXPECT_TRUE(l.server.seen().empty());
  }
}

TEST(LogoutTest, UnderJsonNoNote) {
  Logout l;
  l.save(l.saved());
  ::chmod(l.dir.c_str(), 0777);
  // The same folder mode gives a note in the case above; --json silences it and the exit stays 0.
  EXPECT_EQ(l.h.run({"--json", "logout", "--revoke"}), 0);
  EXPECT_EQ(l.h.stderrText(), "");
}

TEST(LogoutTest, AnArgumentIsAUsageFailure) {
  Logout l;
  l.save(l.saved());
  // The argument is refused before anything is deleted, hence the check that the file is still
  // there.
  EXPECT_EQ(l.h.run({"logout", "now"}), 2);
  EXPECT_NE(l.h.stderrText().find("unexpected argument; run velkin help"), std::string::npos);
  EXPECT_TRUE(l.fileThere());
}

}  // namespace
}  // namespace velkin::cli
