// Claims, queues and routed picking on rows: the lease of a claim, who lists a workspace's queues,
// the state and next task of a queued project, the work in a queue, hand-offs and picking, and the
// shared lock on a workspace's queue members held by two sessions at once.
#include "store/statements/claims/claim_statements.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "postgres_testing.h"
#include "store/statements/categories/category_statements.h"
#include "store/text/sql_text.h"

namespace velkin::store {
namespace {

using testing::Params;
using testing::Rows;
using testing::TestDatabase;

const std::string me = "a0000000-0000-0000-0000-000000000001";
const std::string owner = "a0000000-0000-0000-0000-000000000002";
const std::string leaver = "a0000000-0000-0000-0000-000000000005";
const std::string outsider = "a0000000-0000-0000-0000-000000000008";
const std::string team = "e0000000-0000-0000-0000-000000000001";
const std::string mainQueue = "20000000-0000-0000-0000-000000000001";
const std::string d1 = "30000000-0000-0000-0000-000000000001";
const std::string d2 = "30000000-0000-0000-0000-000000000002";

std::string task(const char* tail) { return std::string("f0000000-0000-0000-0000-00000000000") + tail; }

class Claims : public ::testing::Test {
 protected:
  void SetUp() override {
    db.run("SET TimeZone='UTC'");
    db.runFile("claims_fixture.sql");
  }
  std::vector<std::string> firsts(const std::string& sql, const Params& params) {
    std::vector<std::string> out;
    for (const auto& r : db.rows(sql, params)) out.push_back(r[0]);
    return out;
  }
  TestDatabase db;
};

// Lease columns: id, holder, workspace, hash, minutes, expires, active.
TEST_F(Claims, TheLeaseRunsThroughTheHoldersActivity) {
  struct Case {
    const char* task;
    const char* expires;
    const char* active;
  };
  const Case cases[] = {
      // Activity at +5, +14 and +25 (and others' and older entries, which do not count): the gap of 11
      // before +25 ends the lease at +24.
      {"1", "2026-03-01 09:24:00+00", "t"},
      // A gap of exactly the lease ends it: +10 after the claim's own point.
      {"2", "2026-03-01 09:10:00+00", "t"},
      // The holder left the workspace: not active, whatever the expiry.
      {"3", "2026-03-01 09:10:00+00", "f"},
  };
  for (const Case& c : cases) {
    Rows lease = db.rows(std::string(taskClaimLease), {task(c.task)});
    ASSERT_EQ(lease.size(), 1u) << c.task;
    EXPECT_EQ(lease[0][4], "10");
    EXPECT_EQ(lease[0][5], c.expires) << c.task;
    EXPECT_EQ(lease[0][6], c.active) << c.task;
  }
  Rows step = db.rows(stepClaimLease, {"d1000000-0000-0000-0000-000000000001", "2026-03-01"});
  ASSERT_EQ(step.size(), 1u);
  EXPECT_EQ(step[0][5], "2026-03-01 09:15:00+00");
  EXPECT_TRUE(db.rows(stepClaimLease, {"d1000000-0000-0000-0000-000000000001", "2026-03-02"}).empty());
}

// listQueueWork lists started tasks and those under a claim in force: an expiry equal to the present
// instant is not in force; a claim of a holder who left never is.
TEST_F(Claims, AClaimIsInForceBeforeItsExpiryOnly) {
  auto work = [&](const char* now) { return db.rows(listQueueWork, {me, mainQueue, team, now, std::nullopt}); };
  Rows before = work("2026-03-01 09:23:59+00");
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0], (std::vector<std::string>{task("1"), "b0000000-0000-0000-0000-000000000001", "t", "f"}));
  EXPECT_TRUE(work("2026-03-01 09:24:00+00").empty());
  EXPECT_TRUE(work("2026-03-01 09:01:00+00").size() == 1u);
}

TEST_F(Claims, AnOutsiderSeesNoQueue) {
  struct Case {
    const std::string* who;
    std::vector<std::string> queues;
  };
  const Case cases[] = {
      {&me, {mainQueue, "20000000-0000-0000-0000-000000000002"}},
      {&owner, {mainQueue, "20000000-0000-0000-0000-000000000002"}},
      {&outsider, {}},
      {&leaver, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = firsts(listProjectQueues + " ORDER BY 1", {*c.who, team});
    EXPECT_EQ(got, c.queues) << *c.who;
  }
}

// Entry columns: project, name, paused, state, next task id, title, revision.
TEST_F(Claims, TheStateAndNextTaskOfEachQueuedProject) {
  Rows entries = db.rows(listProjectQueueEntries, {me, mainQueue, team, "2026-03-01 09:01:00+00", std::nullopt});
  ASSERT_EQ(entries.size(), 3u);
  // The claimed task is skipped; the one claimed by a holder who left is free.
  EXPECT_EQ(entries[0][3], "ready");
  EXPECT_EQ(entries[0][4], task("3"));
  // The only task is done: nothing is next, and the project is not ready.
  EXPECT_EQ(entries[1][3], "empty");
  EXPECT_EQ(entries[1][4], "");
  EXPECT_EQ(entries[2][3], "ready");
  EXPECT_EQ(entries[2][4], task("5"));
  EXPECT_TRUE(db.rows(listProjectQueueEntries, {outsider, mainQueue, team, "2026-03-01 09:01:00+00", std::nullopt}).empty());
}

TEST_F(Claims, PickingAndHandoffsKeepToTheirDestinationAndWorkspace) {
  const std::string now = "2026-03-01 09:01:00+00";
  struct Case {
    std::string destination;
    std::string workspace;
    std::vector<std::string> picked;
  };
  const Case cases[] = {
      // Not the stale approval, not the one eligible only later, not the one routed on.
      {d1, team, {task("6")}},
      {d2, team, {task("7")}},
      {d1, "e0000000-0000-0000-0000-000000000002", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(firsts(pickRoutedTask, {me, c.destination, c.workspace, now, std::nullopt}), c.picked) << c.destination;
  EXPECT_EQ(firsts(pickRoutedTask, {me, d1, team, "2026-03-01 10:00:00+00", std::nullopt}),
            (std::vector<std::string>{task("9")}));
  EXPECT_EQ(firsts(pickRoutedTask, {outsider, d1, team, now, std::nullopt}), std::vector<std::string>{});
  Rows handoffs = db.rows(listQueueHandoffs, {me, d1, team, now, std::nullopt});
  EXPECT_EQ(handoffs, (Rows{{task("6"), "", "f", "t"}}));
}

// Every queue of the workspace for a member, none for an outsider.
TEST_F(Claims, TheWorkspacesQueues) {
  const std::string team = "e0000000-0000-0000-0000-000000000001";
  Rows queues = db.rows(listProjectQueues, {"a0000000-0000-0000-0000-000000000001", team});
  std::sort(queues.begin(), queues.end());
  ASSERT_EQ(queues.size(), 2u);
  EXPECT_EQ((std::vector<std::string>{queues[0][0], queues[0][1], queues[0][2], queues[0][5], queues[0][15]}),
            (std::vector<std::string>{mainQueue, team, "main", "", "0"}));
  EXPECT_EQ((std::vector<std::string>{queues[1][2], queues[1][5]}),
            (std::vector<std::string>{"ops", "c0000000-0000-0000-0000-000000000001"}));
  EXPECT_EQ(db.rows(listProjectQueues, {"a0000000-0000-0000-0000-000000000008", team}), Rows{});
}

// The assignees who may change the task by the rules: not the one who left the workspace.
TEST_F(Claims, TheAssigneesWhoChangeATaskByTheRules) {
  db.run("INSERT INTO task_assignees (task_id, account_id) VALUES ('" + task("5") +
         "','a0000000-0000-0000-0000-000000000001'),('" + task("5") + "','a0000000-0000-0000-0000-000000000005'),('" +
         task("5") + "','a0000000-0000-0000-0000-000000000004')");
  EXPECT_EQ(firsts(listTaskRuleHolders, {task("5")}),
            (std::vector<std::string>{"a0000000-0000-0000-0000-000000000001", "a0000000-0000-0000-0000-000000000004"}));
}

TEST(ClaimTexts, EmbeddingTheLeaseReplacesOnlyTheWholeParameter) {
  EXPECT_EQ(replacedParameter("a=$1 AND b=$10 AND c=$1)", "$1", "t.id"), "a=t.id AND b=$10 AND c=t.id)");
  std::string lease = leaseOfTask();
  EXPECT_EQ(lease.find("$1"), std::string::npos);
  EXPECT_NE(lease.find("wc.task_id=t.id"), std::string::npos);
  EXPECT_NE(lease.find("a.task_id=t.id"), std::string::npos);
  EXPECT_TRUE(hex32Pattern.matchesWhole(std::string(32, 'a')));
  EXPECT_FALSE(hex32Pattern.matchesWhole(std::string(32, 'A')));
  EXPECT_FALSE(hex32Pattern.matchesWhole(std::string(31, 'a')));
  EXPECT_FALSE(hex32Pattern.matchesWhole(std::string(33, 'a')));
}

// Three sessions of their own on a schema that they all see: the schema fixture committed under a
// fresh name, dropped at the end.
class Sessions {
 public:
  Sessions() {
    schema_ = "queue_lock_" + std::to_string(::getpid());
    admin_ = testing::connectTestCluster();
    exec(admin_, "SET client_min_messages=warning; DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " +
                     schema_ + "; SET search_path TO " + schema_);
    exec(admin_, testing::testFile("schema.sql"));
    exec(admin_, testing::testFile("claims_fixture.sql"));
    for (PGconn*& c : sessions_) {
      c = testing::connectTestCluster();
      exec(c, "SET search_path TO " + schema_ + "; SET lock_timeout='60s'");
    }
  }
  ~Sessions() {
    for (PGconn* c : sessions_)
      if (c) PQfinish(c);
    if (admin_) {
      PQclear(PQexec(admin_, ("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE").c_str()));
      PQfinish(admin_);
    }
  }
  PGconn* operator[](size_t i) const { return sessions_[i]; }

  static void exec(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string m = PQresultErrorMessage(r);
    auto s = PQresultStatus(r);
    PQclear(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) throw std::runtime_error(m);
  }
  // The rows the statement gives, or -1 when it fails.
  static int rowCount(PGconn* c, const std::string& sql, const std::vector<std::string>& params) {
    std::vector<const char*> p;
    for (const auto& s : params) p.push_back(s.c_str());
    PGresult* r = PQexecParams(c, sql.c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    int n = PQresultStatus(r) == PGRES_TUPLES_OK ? PQntuples(r) : -1;
    PQclear(r);
    return n;
  }
  static std::string value(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "<failed>";
    PQclear(r);
    return v;
  }

 private:
  std::string schema_;
  PGconn* admin_ = nullptr;
  PGconn* sessions_[3] = {nullptr, nullptr, nullptr};
};

TEST(QueueMemberLock, SharedHoldersDoNotExcludeEachOtherAndBlockAnExclusiveOne) {
  Sessions s;
  const std::string exclusive = "SELECT pg_try_advisory_xact_lock(hashtext('workspace_queue_members'),hashtext('" +
                                team + "'::uuid::text))";
  Sessions::exec(s[0], "BEGIN");
  Sessions::exec(s[1], "BEGIN");
  EXPECT_EQ(Sessions::rowCount(s[0], lockQueueMembersShared, {me, team}), 1);
  EXPECT_EQ(Sessions::rowCount(s[1], lockQueueMembersShared, {owner, team}), 1);
  Sessions::exec(s[2], "BEGIN");
  EXPECT_EQ(Sessions::value(s[2], exclusive), "f");
  Sessions::exec(s[2], "ROLLBACK");
  Sessions::exec(s[0], "COMMIT");
  Sessions::exec(s[2], "BEGIN");
  EXPECT_EQ(Sessions::value(s[2], exclusive), "f");
  Sessions::exec(s[2], "ROLLBACK");
  Sessions::exec(s[1], "COMMIT");
  // An outsider reaches no workspace and takes no lock.
  Sessions::exec(s[0], "BEGIN");
  EXPECT_EQ(Sessions::rowCount(s[0], lockQueueMembersShared, {outsider, team}), 0);
  Sessions::exec(s[2], "BEGIN");
  EXPECT_EQ(Sessions::value(s[2], exclusive), "t");
  Sessions::exec(s[2], "ROLLBACK");
  Sessions::exec(s[0], "ROLLBACK");
}

}  // namespace
}  // namespace velkin::store
