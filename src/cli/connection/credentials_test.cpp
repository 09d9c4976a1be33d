/*
 * Pins down the credentials record and the store that keeps it on disk. The first tests cover the
 * record alone: its JSON form, what decoding tolerates, which addresses count as secure and how a
 * token answer is merged in. The rest work on real folders and files, checking modes, owners,
 * links, special files, leftovers of killed saves and the lock. Reads come in a strict and a loose
 * form, and many cases exist to show where the two differ. One test forks a child that saves until
 * it is killed, to show that a reader finds a whole record.
 */
#include "cli/connection/credentials.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files/files.h"
#include "base/files/temp_dir_testing.h"

namespace velkin::cli {
namespace {

using namespace std::chrono_literals;
using base::testing::entriesOf;
using base::testing::modeOf;
using base::testing::readText;
using base::testing::TempDir;
using base::testing::writeText;

// Fills every field except AdminProof, which the tests set themselves when they need it. The token
// holds <, & and > to exercise escaping, and the expiry carries 250000000 nanoseconds to show a
// fraction written as .25.
credentials sample() {
  credentials c;
  c.Version = 1;
  c.Endpoint = "https://mcp.example/mcp";
  c.Resource = "https://mcp.example/";
  c.Issuer = "https://auth.example/";
  c.ClientID = "client";
  c.TokenURL = "https://auth.example/token";
  c.AccessToken = "at<&>";
  c.TokenType = "Bearer";
  c.Expiry = base::Timestamp{1772357400, 250000000};
  c.RefreshToken = "rt";
  c.AccountHint = "Ada";
  c.Scopes = {"velkin:access", "offline_access"};
  return c;
}

// A fresh folder for the store, below the test's own folder.
struct StoreDir {
  TempDir tmp;
  // Two levels below tmp, neither of which exists yet, so a save has to make both.
  std::string dir = tmp / "config/velkin";
  // Takes dir at construction, so the order tmp, dir, s must be kept.
  store s{dir};
};

// Expects the read to be refused. If it succeeds, the test is marked failed and an empty Error is
// returned, so the caller goes on to its own checks.
Error readError(const store& s, bool strict = true) {
  auto got = s.read(strict);
  if (auto* e = std::get_if<Error>(&got)) return *e;
  ADD_FAILURE() << "read succeeded";
  return {};
}

TEST(CredentialsTest, EncodesCompactlyInFieldOrder) {
  credentials c = sample();
  // When set, the proof is written as the first member; the bare record below leaves it out
  // altogether.
  c.AdminProof = "proof";
  EXPECT_EQ(encodeCredentials(c),
            R"({"admin_proof":"proof","version":1,"endpoint":"https://mcp.example/mcp",)"
            R"("resource":"https://mcp.example/","issuer":"https://auth.example/","client_id":"client",)"
            R"("token_url":"https://auth.example/token","access_token":"at\u003c\u0026\u003e",)"
            R"("token_type":"Bearer","expiry":"2026-03-01T09:30:00.25Z","refresh_token":"rt",)"
            R"("account_hint":"Ada","scopes":["velkin:access","offline_access"]})");

  // An empty record still writes its empty strings and the year 1 expiry; only admin_proof and
  // scopes are omitted. Its version is 1 by default, unlike the 0 that decoding "{}" gives.
  credentials bare;
  EXPECT_EQ(encodeCredentials(bare),
            R"({"version":1,"endpoint":"","resource":"","issuer":"","client_id":"","token_url":"",)"
            R"("access_token":"","token_type":"","expiry":"0001-01-01T00:00:00Z","refresh_token":"",)"
            R"("account_hint":""})");

  // The first second past 9999-12-31T23:59:59Z. Encoding gives no text at all here, so callers
  // have to check the result before using it.
  bare.Expiry = base::Timestamp{253402300800, 0};
  EXPECT_FALSE(encodeCredentials(bare)) << "year 10000 has no RFC 3339 form";
}

TEST(CredentialsTest, DecodesLikeTheRecord) {
  credentials c = sample();
  c.AdminProof = "kept";
  auto back = decodeCredentials(*encodeCredentials(c));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, c);

  // Keys match in any letter case, unknown members are skipped, and null reads as an empty string,
  // also inside scopes. The expiry of 11:30 at +02:00 is 09:30 UTC, the same second as in sample()
  // without its fraction.
  auto loose = decodeCredentials(
      R"({"VERSION":1,"Access_Token":"a","unknown":{"x":[1]},"refresh_token":null,"scopes":[null,"s"],)"
      R"("expiry":"2026-03-01T11:30:00+02:00"})");
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->Version, 1);
  EXPECT_EQ(loose->AccessToken, "a");
  EXPECT_EQ(loose->RefreshToken, "");
  EXPECT_EQ(loose->Scopes, (std::vector<std::string>{"", "s"}));
  EXPECT_EQ(loose->Expiry, (base::Timestamp{1772357400, 0}));

  auto empty = decodeCredentials("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Version, 0) << "a missing version is no version";

  // The version must be written as a plain integer: 1.0 and 1e0 are refused although they equal 1.
  // Text after the object is refused as well.
  for (const char* bad : {"", "[]", "\"x\"", R"({"version":"1"})", R"({"version":1.0})", R"({"version":1e0})",
                          R"({"endpoint":5})", R"({"scopes":"a"})", R"({"scopes":[1]})", R"({"expiry":5})",
                          R"({"expiry":"2026-03-01"})", R"({"version":1} x)"})
    EXPECT_FALSE(decodeCredentials(bad)) << bad;
}

TEST(CredentialsTest, SecureAddresses) {
  struct Case {
    const char* address;
    bool secure;
  } cases[] = {
      {"", true},
      {"https://auth.example/token", true},
      {"HTTPS://auth.example", true},
      {"https://auth.example:8443/x?y#z", true},
      {"http://127.0.0.1/token", true},
      {"http://127.0.0.1:8080/token", true},
      {"http://127.1.2.3/", true},
      {"http://localhost:9/", true},
      {"http://LocalHost/", true},
      {"http://[::1]:80/", true},
      {"http://[::ffff:127.0.0.1]/", true},
      {"http://auth.example/token", false},
      {"http://127.0.0.1.example/", false},
      {"http://127.0.0.1@evil.example/", false},
      {"http://[::2]/", false},
      {"http://0127.0.0.1/", false},
      {"ftp://auth.example/", false},
      {"https:///path", false},
      {"https://:443/", false},
      {"https:auth.example", false},
      {"auth.example/token", false},
      {"//auth.example/token", false},
      {"https://auth example/", false},
      {"https://auth.example:80x/", false},
      {"https://auth.example/\n", false},
      {"https://au%zzth.example/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(secureURL(c.address), c.secure) << c.address;
}

TEST(CredentialsTest, SetTokenAndGrantedScopes) {
  credentials c = sample();
  tokenAnswer t;
  t.accessToken = "new";
  // Second 0 of 1970 is a real expiry and has to be copied as it is, not treated as absent.
  t.expiry = base::Timestamp{0, 0};
  setToken(c, t);
  EXPECT_EQ(c.AccessToken, "new");
  EXPECT_EQ(c.Expiry, (base::Timestamp{0, 0}));
  EXPECT_EQ(c.TokenType, "Bearer");
  EXPECT_EQ(c.RefreshToken, "rt") << "an answer without a refresh token keeps the saved one";
  EXPECT_EQ(c.Scopes, sample().Scopes);
  // With no scope in the answer, grantedScopes falls back to the two scopes velkin asks for, while
  // setToken leaves the record's own list alone.
  EXPECT_EQ(grantedScopes(t), (std::vector<std::string>{"velkin:access", "offline_access"}));

  // Blanks only (including the ideographic space U+3000), a number and null all count as no scope
  // given.
  for (json::Value blank : {json::Value(" \t\u3000"), json::Value(json::Number{"5"}), json::Value()}) {
    t.scope = blank;
    setToken(c, t);
    EXPECT_EQ(c.Scopes, sample().Scopes);
    EXPECT_EQ(grantedScopes(t), (std::vector<std::string>{"velkin:access", "offline_access"}));
  }

  t.tokenType = "DPoP";
  t.refreshToken = "rt2";
  // The text splits at any run of white space, the no-break space U+00A0 included, and blanks at
  // either end add no empty scopes.
  t.scope = json::Value("  a\u00a0 b\tc ");
  setToken(c, t);
  EXPECT_EQ(c.TokenType, "DPoP");
  EXPECT_EQ(c.RefreshToken, "rt2");
  EXPECT_EQ(c.Scopes, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(grantedScopes(t), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CredentialsTest, SaveMakesAPrivateFileInAPrivateFolder) {
  StoreDir d;
  EXPECT_FALSE(d.s.exists());
  ASSERT_FALSE(d.s.save(sample()));
  EXPECT_TRUE(d.s.exists());
  EXPECT_EQ(d.s.path(), d.dir + "/credentials.json");
  // The parent folder is made by the save too, and must be as private as the store's own folder.
  EXPECT_EQ(modeOf(d.tmp / "config"), 0700u);
  EXPECT_EQ(modeOf(d.dir), 0700u);
  EXPECT_EQ(modeOf(d.s.path()), 0600u);
  EXPECT_EQ(readText(d.s.path()), *encodeCredentials(sample()));
  // A save goes through a temporary file in the same folder; after a successful save none may
  // remain.
  EXPECT_EQ(entriesOf(d.dir), std::vector<std::string>{"credentials.json"});

  auto got = d.s.read(true);
  // The message after << is evaluated only when the assertion fails, so std::get<Error> is not
  // reached while got holds credentials.
  ASSERT_TRUE(std::holds_alternative<credentials>(got)) << std::get<Error>(got).message;
  EXPECT_EQ(std::get<credentials>(got), sample());

  credentials next = sample();
  next.AccessToken = "second";
  // An empty list removes the member from the file, and reading that file gives an empty list
  // again.
  next.Scopes.clear();
  ASSERT_FALSE(d.s.save(next));
  EXPECT_EQ(std::get<credentials>(d.s.read(true)), next);
  EXPECT_EQ(readText(d.s.path()).find("scopes"), std::string::npos);
}

TEST(CredentialsTest, NoFolderMeansNotSignedIn) {
  // An empty folder name stands for no configuration folder. Reading turns that into an Error for
  // the user, while save and lock return the fault that isNoConfigDir recognises.
  store none{""};
  EXPECT_FALSE(none.exists());
  Error e = readError(none);
  EXPECT_EQ(e.exit, 5);
  EXPECT_EQ(e.code, "unauthenticated");
  EXPECT_EQ(e.message, "not signed in; set VELKIN_CONFIG_DIR and run velkin login");
  EXPECT_TRUE(isNoConfigDir(none.save(sample())));
  EXPECT_EQ(errNoConfigDir()->text(), "no config directory; set VELKIN_CONFIG_DIR");
  auto locked = none.lock(base::Context::background());
  EXPECT_FALSE(locked.lock);
  EXPECT_TRUE(isNoConfigDir(locked.fault));
  // The same words in another fault do not count, so code must pass the fault from errNoConfigDir
  // along and not rebuild it from its text.
  EXPECT_FALSE(isNoConfigDir(base::makeFault(base::FaultKind::Generic, "no config directory; set VELKIN_CONFIG_DIR")));
}

TEST(CredentialsTest, ReadRefusals) {
  const std::string valid = *encodeCredentials(sample());
  // Gives the valid record with one member replaced, so a refusal can be put down to that member
  // alone.
  auto with = [&](const std::string& key, const std::string& json) {
    auto c = json::parse(valid).value->asObject();
    c.set(key, json::parse(json).value.value());
    return json::write(json::Value(std::move(c)));
  };
  const std::string unreadable = "the credentials file is unreadable; run velkin login";
  struct Case {
    std::string content;
    std::string message;  // empty when the file reads
  } cases[] = {
      {valid, ""},
      {with("token_url", R"("http://127.0.0.1:8792/token")"), ""},
      {with("token_url", R"("http://127.0.0.1/token")"), ""},
      {with("issuer", R"("")"), ""},
      {with("token_url", R"("")"), ""},
      {with("access_token", R"("")"), ""},
      {with("version", "2"), unreadable},
      {with("token_url", R"("http://auth.example/token")"), unreadable},
      {with("issuer", R"("https://")"), unreadable},
      {with("issuer", R"("http://10.0.0.1/")"), unreadable},
      {"{", unreadable},
      {"", unreadable},
      {"null", unreadable},
      {valid.substr(0, valid.size() - 1) + ",\"pad\":\"" + std::string(65536, 'x') + "\"}", unreadable},
  };
  for (const auto& c : cases) {
    StoreDir d;
    // The folder has to be there before writeText. The file is then set to 0600, so that its mode
    // cannot be the reason for a refusal.
    ASSERT_FALSE(d.s.ensureDir());
    writeText(d.s.path(), c.content);
    ::chmod(d.s.path().c_str(), 0600);
    auto got = d.s.read(true);
    if (c.message.empty()) {
      EXPECT_TRUE(std::holds_alternative<credentials>(got)) << c.content.substr(0, 200);
      continue;
    }
    Error e = readError(d.s);
    EXPECT_EQ(e.exit, 5);
    EXPECT_EQ(e.code, "credentials_unreadable");
    EXPECT_EQ(e.message, c.message) << c.content.substr(0, 200);
  }
}

TEST(CredentialsTest, MissingLinkedAndSpecialFiles) {
  StoreDir d;
  // Neither the folder nor the file exists yet. A missing file reads as not signed in, with its
  // own message, and not as an unreadable file.
  Error missing = readError(d.s);
  EXPECT_EQ(missing.exit, 5);
  EXPECT_EQ(missing.code, "unauthenticated");
  EXPECT_EQ(missing.message, "not signed in; run velkin login");

  ASSERT_FALSE(d.s.ensureDir());
  ASSERT_FALSE(d.s.save(sample()));
  // The real record is moved aside and linked to, so the link leads to a file that would read
  // well; it is refused for being a link.
  ASSERT_EQ(::rename(d.s.path().c_str(), (d.dir + "/real.json").c_str()), 0);
  ASSERT_EQ(::symlink("real.json", d.s.path().c_str()), 0);
  // A FIFO would block a plain open; a folder is no file either.
  for (int kind = 0; kind < 3; kind++) {
    // Pass 0 uses the link made above, pass 1 puts a FIFO in its place and pass 2 a folder.
    if (kind == 1) {
      ::unlink(d.s.path().c_str());
      ASSERT_EQ(::mkfifo(d.s.path().c_str(), 0600), 0);
    } else if (kind == 2) {
      ::unlink(d.s.path().c_str());
      ASSERT_EQ(::mkdir(d.s.path().c_str(), 0700), 0);
    }
    // The loose form relaxes who may read the file, not what kind of file it may be, so both forms
    // refuse.
    for (bool strict : {true, false}) {
      Error e = readError(d.s, strict);
      EXPECT_EQ(e.exit, 5) << kind;
      EXPECT_EQ(e.code, "credentials_unreadable") << kind;
      EXPECT_EQ(e.message, "cannot read the credentials file; run velkin login") << kind;
    }
  }
}

// Files others can read or write and folders others can write. A file others can only read still
// reads loosely, so that logout can revoke its tokens.
TEST(CredentialsTest, FilesOthersCanReadOrWriteAndFoldersOthersCanWriteAreRefused) {
  const std::string filePrivate = "the credentials file can be written by others; run velkin logout, then velkin login";
  const std::string fileReadable =
      "the credentials file can be read by others; run velkin logout --revoke, then velkin login";
  const std::string dirPrivate = "the credentials directory can be written by others; allow only yourself to write it";
  // Write bits for group or others on the file refuse both reads; read bits refuse the strict one
  // only; an execute bit alone, as in 0601, refuses neither. A folder others can write stops the
  // strict read and the lock, but not the loose read. In the last row both are open: the strict
  // read names the folder, so it is checked first, and the loose read names the file.
  struct Case {
    mode_t dirMode, fileMode;
    std::string strict, loose, lock;  // expected message, empty for success
  } cases[] = {
      {0700, 0600, "", "", ""},
      {0700, 0400, "", "", ""},
      {0755, 0600, "", "", ""},
      {0755, 0644, fileReadable, "", ""},
      {0700, 0604, fileReadable, "", ""},
      {0700, 0640, fileReadable, "", ""},
      {0700, 0601, "", "", ""},
      {0700, 0620, filePrivate, filePrivate, ""},
      {0700, 0606, filePrivate, filePrivate, ""},
      {0770, 0600, dirPrivate, "", dirPrivate},
      {0705, 0600, "", "", ""},
      {0703, 0600, dirPrivate, "", dirPrivate},
      {0777, 0666, dirPrivate, filePrivate, dirPrivate},
  };
  for (const auto& c : cases) {
    StoreDir d;
    // The save makes folder and file with private modes; chmod then sets the exact modes of the
    // case, which the umask does not alter.
    ASSERT_FALSE(d.s.save(sample()));
    ASSERT_EQ(::chmod(d.dir.c_str(), c.dirMode), 0);
    ASSERT_EQ(::chmod(d.s.path().c_str(), c.fileMode), 0);
    // A failed ASSERT inside the lambda returns from the lambda only, so the remaining checks of
    // the case still run.
    auto check = [&](const std::string& want, const std::variant<credentials, Error>& got, const char* what) {
      if (want.empty()) {
        EXPECT_TRUE(std::holds_alternative<credentials>(got)) << what << std::oct << c.dirMode << " " << c.fileMode;
        return;
      }
      ASSERT_TRUE(std::holds_alternative<Error>(got)) << what << std::oct << c.dirMode << " " << c.fileMode;
      const Error& e = std::get<Error>(got);
      EXPECT_EQ(e.exit, 5);
      EXPECT_EQ(e.code, "credentials_not_private");
      EXPECT_EQ(e.message, want) << what;
    };
    check(c.strict, d.s.read(true), "strict ");
    check(c.loose, d.s.read(false), "loose ");
    auto locked = d.s.lock(base::Context::background(), 0s);
    if (c.lock.empty()) {
      EXPECT_TRUE(locked.lock) << std::oct << c.dirMode;
    } else {
      ASSERT_TRUE(locked.error);
      EXPECT_EQ(locked.error->code, "credentials_not_private");
      EXPECT_EQ(locked.error->message, c.lock);
      // The folder is judged before anything is created in it.
      EXPECT_FALSE(base::statPath(d.s.path() + ".lock", false)) << "no lock file made";
    }
  }
}

TEST(CredentialsTest, FilesOfAnotherUserAreRefused) {
  // Only root can give files away with chown, so other users skip the test.
  if (::geteuid() != 0) GTEST_SKIP() << "needs to hand files to another user";
  StoreDir d;
  ASSERT_FALSE(d.s.save(sample()));
  ASSERT_EQ(::chown(d.s.path().c_str(), 12345, 12345), 0);
  EXPECT_EQ(readError(d.s, false).code, "credentials_not_private");
  // The file goes back to root first, which leaves the folder's owner as the only thing wrong in
  // the checks below.
  ASSERT_EQ(::chown(d.s.path().c_str(), 0, 0), 0);
  ASSERT_EQ(::chown(d.dir.c_str(), 12345, 12345), 0);
  EXPECT_EQ(readError(d.s, true).code, "credentials_not_private");
  EXPECT_TRUE(std::holds_alternative<credentials>(d.s.read(false)));
  auto locked = d.s.lock(base::Context::background(), 0s);
  ASSERT_TRUE(locked.error);
  EXPECT_EQ(locked.error->code, "credentials_not_private");
}

TEST(CredentialsTest, RemoveSweepsAndReportsWhetherItDeleted) {
  StoreDir d;
  ASSERT_FALSE(d.s.save(sample()));
  // These files were written a moment ago and still go: remove() takes leftovers of any age, while
  // save() spares young ones. The part between ".credentials-" and ".tmp" may be empty.
  for (const char* leftover : {".credentials-AAAA.tmp", ".credentials-.tmp", ".credentials-x.tmp"})
    writeText(d.dir + "/" + leftover, "{");
  // Each of these lacks the leading ".credentials-" or the ending ".tmp", so a looser match would
  // delete files that are not the store's.
  for (const char* kept : {".credentials-x.tmpx", "credentials-x.tmp", "other"}) writeText(d.dir + "/" + kept, "");

  auto first = d.s.remove();
  EXPECT_TRUE(first.removed);
  EXPECT_FALSE(first.fault);
  EXPECT_EQ(entriesOf(d.dir), (std::vector<std::string>{".credentials-x.tmpx", "credentials-x.tmp", "other"}));
  // Nothing left to delete is no fault; removed tells the two outcomes apart.
  auto second = d.s.remove();
  EXPECT_FALSE(second.removed);
  EXPECT_FALSE(second.fault);

  // A folder that is not empty cannot be deleted like a file, which forces the fault.
  ASSERT_EQ(::mkdir(d.s.path().c_str(), 0700), 0);
  writeText(d.s.path() + "/x", "");
  auto failed = d.s.remove();
  EXPECT_FALSE(failed.removed);
  EXPECT_TRUE(failed.fault);
}

TEST(CredentialsTest, TheLockExcludesASecondHolder) {
  StoreDir d;
  auto first = d.s.lock(base::Context::background());
  ASSERT_TRUE(first.lock) << (first.fault ? first.fault->text() : "");
  EXPECT_EQ(modeOf(d.dir), 0700u) << "lock makes the folder";
  EXPECT_EQ(first.lock->path(), d.s.path() + ".lock");

  // A wait of 0s makes one attempt, so the test does not sit out the default wait while the first
  // holder keeps the lock.
  auto second = d.s.lock(base::Context::background(), 0s);
  EXPECT_FALSE(second.lock);
  ASSERT_TRUE(second.error);
  EXPECT_EQ(second.error->exit, 1);
  EXPECT_EQ(second.error->code, "credentials_locked");
  EXPECT_EQ(second.error->message, "another velkin process holds the credentials lock; try again");

  // The first lock is still held here. A canceled context ends the attempt with a Canceled fault
  // and not with "credentials_locked".
  auto ctx = base::Context::background().withCancel();
  ctx.cancel();
  auto canceled = d.s.lock(ctx);
  EXPECT_TRUE(base::hasFault(canceled.fault, base::FaultKind::Canceled));

  first.lock->release();
  EXPECT_TRUE(d.s.lock(base::Context::background(), 0s).lock);
}

// A save killed before its rename leaves its temporary file, the whole sign-in: the next save deletes
// it once it is older than a live save's could be, and leaves a live one alone.
TEST(CredentialsTest, ASaveSweepsWhatAKilledSaveLeft) {
  StoreDir d;
  ASSERT_FALSE(d.s.save(sample()));
  const auto now = std::chrono::system_clock::now();
  writeText(d.dir + "/.credentials-KILLED.tmp", *encodeCredentials(sample()));
  base::testing::setModified(d.dir + "/.credentials-KILLED.tmp", now - 1h);
  writeText(d.dir + "/.credentials-LIVE.tmp", "{");
  // Old enough to be swept, but it carries another prefix, so a save must leave it alone.
  writeText(d.dir + "/.follow-default.json-OLD.tmp", "{");
  base::testing::setModified(d.dir + "/.follow-default.json-OLD.tmp", now - 1h);

  ASSERT_FALSE(d.s.save(sample()));
  EXPECT_EQ(entriesOf(d.dir),
            (std::vector<std::string>{".credentials-LIVE.tmp", ".follow-default.json-OLD.tmp", "credentials.json"}));
}

// A link left at the lock path, dangling or not, is no holder's lock.
TEST(CredentialsTest, ALinkAtTheLockPathIsBrokenNotWaitedFor) {
  for (const char* target : {"gone", "credentials.json"}) {
    StoreDir d;
    ASSERT_FALSE(d.s.save(sample()));
    const std::string before = readText(d.s.path());
    // Both targets are relative to the store's folder: "gone" does not exist, and the other is the
    // credentials file itself, which must not be changed or deleted when the link is cleared away.
    ASSERT_EQ(::symlink(target, (d.s.path() + ".lock").c_str()), 0);
    auto locked = d.s.lock(base::Context::background(), 0s);
    ASSERT_TRUE(locked.lock) << target << (locked.error ? locked.error->message : "");
    EXPECT_EQ(readText(d.s.path()), before) << "what the link named is untouched";
  }
}

// A saver killed at any moment leaves the old record or the new one, each whole.
TEST(CredentialsTest, AKilledSaverLeavesAWholeRecord) {
  StoreDir d;
  credentials versions[2] = {sample(), sample()};
  // Large records make each write longer, so a kill is more likely to land inside one, yet they
  // stay below the size at which a read is refused.
  versions[0].AccountHint = std::string(60000, 'a');
  versions[1].AccountHint = std::string(60000, 'b');
  // Gives the first round a whole record to read even before the child has saved anything.
  ASSERT_FALSE(d.s.save(versions[0]));
  for (int round = 0; round < 5; round++) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not leave this block: past it, it would run the parent's checks and clean up
    // the shared folder. The loop has no end, so only SIGKILL stops it.
    if (child == 0) {
      // The child only keeps saving until it is killed; the parent checks what it reads.
      for (int i = 1;; i++) (void)d.s.save(versions[i % 2]);
    }
    // Until the child has saved a few times; the bound only guards against a hang.
    std::string last = readText(d.s.path());
    // Three seen changes prove that the child is in the middle of saving. If they do not come, the
    // loop ends after 2000000 reads.
    for (int changes = 0, spins = 0; changes < 3 && spins < 2000000; spins++) {
      std::string now = readText(d.s.path());
      if (now != last) changes++;
      last = std::move(now);
    }
    ::kill(child, SIGKILL);
    // Waiting for the child's end ensures that nothing is writing any more when the record is
    // read, and leaves no zombie process.
    int status = 0;
    ::waitpid(child, &status, 0);
    auto got = d.s.read(true);
    ASSERT_TRUE(std::holds_alternative<credentials>(got)) << std::get<Error>(got).message;
    const auto& c = std::get<credentials>(got);
    EXPECT_TRUE(c == versions[0] || c == versions[1]);
  }
  // Called directly, sweep() also takes files as young as those the last kill may have left, which
  // the next save would spare.
  d.s.sweep();
  EXPECT_EQ(entriesOf(d.dir), std::vector<std::string>{"credentials.json"});
}

}  // namespace
}  // namespace velkin::cli
