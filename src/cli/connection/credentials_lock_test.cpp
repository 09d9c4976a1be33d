/*
 * Checks withStoreLock and saveHint against real folders, one temporary folder per case. Folder
 * hands the code an App whose only configuration is VELKIN_CONFIG_DIR, and reads the saved record
 * back through a separate store, so the tests compare what reached the disk and not what a call
 * reported. The saveHint cases first save a sign-in through withStoreLock, because a hint is only
 * added to a record that is already there.
 */
#include "cli/connection/credentials_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/files/files.h"
#include "base/files/temp_dir_testing.h"
#include "cli/failures/error_fault.h"

namespace velkin::cli {
namespace {

using base::testing::TempDir;

struct Folder {
  TempDir tmp;
  // Built from tmp, so it must stay declared after it.
  std::string dir = tmp / "velkin";

  App app() const {
    Options o;
    o.Stdout = std::make_shared<base::StringWriter>();
    o.Stderr = std::make_shared<base::StringWriter>();
    // The lambda copies dir when app() is called, so a test that changes dir must do so before
    // calling app().
    o.Getenv = [d = dir](const std::string& name) { return name == "VELKIN_CONFIG_DIR" ? d : std::string(); };
    return newApp(std::move(o));
  }
  credentials saved() const {
    // A failed read is reported here and yields an empty record, so the caller's own comparisons
    // still run and fail too.
    auto got = store(dir).read(true);
    EXPECT_TRUE(std::holds_alternative<credentials>(got));
    return std::holds_alternative<credentials>(got) ? std::get<credentials>(got) : credentials{};
  }
};

credentials sample() {
  credentials c;
  c.Endpoint = "https://mcp.test/mcp";
  c.AccessToken = "at";
  c.TokenType = "Bearer";
  return c;
}

TEST(WithStoreLockTest, RunsTheActionUnderTheLock) {
  Folder f;
  bool held = false;
  Result r = withStoreLock(f.app(), base::Context::background(), [&](const store& s) {
    // Looked at inside the action, since the lock file is there only while the action runs; the
    // last check of this test expects it gone.
    held = static_cast<bool>(base::statPath(s.path() + ".lock", false));
    return s.save(sample());
  });
  EXPECT_FALSE(r);
  EXPECT_TRUE(held);
  EXPECT_EQ(f.saved().AccessToken, "at");
  EXPECT_FALSE(base::statPath(store(f.dir).path() + ".lock", false));
}

TEST(WithStoreLockTest, FailuresBecomeWriteFailedUnlessTheyAreRecords) {
  Folder f;
  Result plain = withStoreLock(f.app(), base::Context::background(), [](const store&) {
    return base::makeFault(base::FaultKind::Generic, "disk full");
  });
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->exit, 1);
  EXPECT_EQ(plain->code, "credentials_write_failed");
  EXPECT_EQ(plain->message, "cannot save the credentials in VELKIN_CONFIG_DIR");

  Result record = withStoreLock(f.app(), base::Context::background(), [](const store&) {
    // The record sits one level down, beneath the "saving" wrapper, so this passes only if the
    // whole chain is searched.
    return base::wrapFault("saving", errorFault(newError(5, "own", "own record")));
  });
  ASSERT_TRUE(record);
  EXPECT_EQ(record->code, "own");

  // A folder that cannot be made.
  TempDir tmp;
  // A regular file stands where the parent folder should be, so velkin cannot be made below it.
  // The action itself returns no fault, which leaves the folder as the sole cause.
  base::testing::writeText(tmp / "file", "x");
  Folder blocked;
  blocked.dir = tmp / "file/velkin";
  Result r = withStoreLock(blocked.app(), base::Context::background(), [](const store&) { return nullptr; });
  ASSERT_TRUE(r);
  EXPECT_EQ(r->code, "credentials_write_failed");
}

TEST(WithStoreLockTest, AFolderOthersCanWriteIsNotPrivate) {
  Folder f;
  // The folder must exist before its mode can be widened to 0777.
  ASSERT_FALSE(base::makePrivateDir(f.dir));
  ::chmod(f.dir.c_str(), 0777);
  bool ran = false;
  Result r = withStoreLock(f.app(), base::Context::background(), [&](const store&) {
    ran = true;
    return nullptr;
  });
  ASSERT_TRUE(r);
  EXPECT_EQ(r->code, "credentials_not_private");
  EXPECT_FALSE(ran);
}

TEST(SaveHintTest, SavesTheDisplayNameBounded) {
  struct Case {
    std::string result;
    std::string hint;
  };
  // Keys match in any letter case, control characters and outer blanks are dropped, and 100
  // characters are cut to 80. A profile without a display name clears the hint, while a value of
  // the wrong type leaves "before" in place.
  std::vector<Case> cases = {
      {R"({"profile": {"display_name": "Ada Lovelace", "email": "a@b.test"}})", "Ada Lovelace"},
      {R"({"Profile": {"DISPLAY_NAME": " Ada\u0007 "}})", "Ada"},
      {R"({"profile": {"display_name": ")" + std::string(100, 'n') + R"("}})", std::string(80, 'n')},
      {R"({"profile": {}})", ""},
      {R"({"profile": {"display_name": 5}})", "before"},
      {R"({"profile": "Ada"})", "before"},
      {R"([])", "before"},
  };
  for (const auto& c : cases) {
    Folder f;
    credentials before = sample();
    before.AccountHint = "before";
    ASSERT_FALSE(withStoreLock(f.app(), base::Context::background(), [&](const store& s) { return s.save(before); }));
    saveHint(f.app(), base::Context::background(), *json::parse(c.result).value);
    EXPECT_EQ(f.saved().AccountHint, c.hint) << c.result;
    // Saving the hint rewrites the whole record, so the token must come through unchanged.
    EXPECT_EQ(f.saved().AccessToken, "at");
  }
}

TEST(SaveHintTest, WithoutASavedSignInNothingIsWritten) {
  Folder f;
  saveHint(f.app(), base::Context::background(), *json::parse(R"({"profile": {"display_name": "Ada"}})").value);
  EXPECT_FALSE(store(f.dir).exists());
}

}  // namespace
}  // namespace velkin::cli
