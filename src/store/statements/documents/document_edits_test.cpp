// The edit statements on rows: the line count, the replace of exactly one occurrence, the append
// limit, the pruning of the change history, the edit path that prunes only under the edit lock, and
// two edits of one document that wait for each other on its row lock.
#include "store/statements/documents/document_edits.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "postgres_testing.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;
using Rows = testing::Rows;

const std::string owner = "a7000000-0000-0000-0000-000000000001", viewer = "a7000000-0000-0000-0000-000000000003",
                  outsider = "a7000000-0000-0000-0000-000000000004";
const std::string edited = "87000000-0000-0000-0000-000000000001", archived = "87000000-0000-0000-0000-000000000002";

TEST(DocumentEdits, LineCount) {
  TestDatabase db;
  struct Case {
    const char* text;
    const char* lines;
  };
  for (const Case& c : std::vector<Case>{{"", "0"}, {"one", "1"}, {"one\n", "1"}, {"a\nb\nc", "3"}, {"a\n\n", "2"}})
    EXPECT_EQ(db.value("SELECT " + lineCount("$1::text"), {c.text}), c.lines) << c.text;
}

class DocumentEditRows : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("document_fixture.sql"); }
  std::string content(const std::string& id) { return db.value("SELECT content FROM documents WHERE id=$1", {id}); }
  // replaceInDocument: $3 old, $4 new, $5 limit, $6 history characters, $7 length, $8 offset.
  size_t replace(const std::string& actor, const std::string& id, const std::string& old, const std::string& by,
                 int limit) {
    return db.rows(replaceInDocument, {actor, id, old, by, std::to_string(limit), "0", "10", "0"}).size();
  }
  // appendToDocument with the join mode none: nothing goes between.
  size_t append(const std::string& actor, const std::string& id, const std::string& text, int limit) {
    return db.rows(appendToDocument, {actor, id, text, "none", std::to_string(limit), "0", "0", "0", "10", "0"}).size();
  }
  TestDatabase db;
};

// Reading the content, renaming and rewriting need the write rule; each change counts one revision
// and one history change, and returns the new revision, length and hash (a rewrite also the tail).
TEST_F(DocumentEditRows, ReadRenameAndRewriteOnlyWhatTheAccountWrites) {
  const std::string edited = "87000000-0000-0000-0000-000000000001", owner = "a7000000-0000-0000-0000-000000000001",
                    viewer = "a7000000-0000-0000-0000-000000000003";
  const std::string sha = "\\x9834876dcfb05cb167a5c24953eba58c4ac89b1adf57f28f2f9d09af107ee8f0";  // of "aaa"
  auto facts = [&] {
    return db.rows("SELECT title, title_norm, content, content_lines::text, table_rows::text, revision::text, "
                   "history_characters::text, history_changes::text FROM documents WHERE id=$1",
                   {edited});
  };
  EXPECT_EQ(db.rows(readWritableDocumentContent, {owner, edited}), (Rows{{"aaa"}}));
  EXPECT_EQ(db.rows(readWritableDocumentContent, {viewer, edited}), Rows{});
  EXPECT_EQ(db.rows(renameDocument, {viewer, edited, "New", "new", "3"}), Rows{});
  EXPECT_EQ(db.rows(renameDocument, {owner, edited, "New", "new", "3"}), (Rows{{"2", "3", sha}}));
  EXPECT_EQ(facts(), (Rows{{"New", "new", "aaa", "1", "0", "2", "3", "1"}}));
  EXPECT_EQ(db.rows(rewriteDocument, {viewer, edited, "X", "x", "a\nb", "0", "0", "0", "3", "2"}), Rows{});
  EXPECT_EQ(db.rows(rewriteDocument, {owner, edited, "Again", "again", "a,b\nc,d\n", "2", "2", "0", "5", "2"}),
            (Rows{{"3", "8", "\\x" + db.value("SELECT encode(sha256('a,b\nc,d\n'::bytea),'hex')"), "d\n"}}));
  EXPECT_EQ(facts(), (Rows{{"Again", "again", "a,b\nc,d\n", "2", "2", "3", "8", "2"}}));
}

TEST_F(DocumentEditRows, AnOverlappingSecondOccurrenceIsReportedAndNothingIsReplaced) {
  auto rows = db.rows(lockDocumentForReplace, {owner, edited, "aa"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][13], "1");  // the first occurrence
  EXPECT_EQ(rows[0][14], "1");  // a further one, in "aa" after the first character
  EXPECT_EQ(replace(owner, edited, "aa", "b", 100), 0u);
  EXPECT_EQ(content(edited), "aaa");
  EXPECT_EQ(db.value("SELECT revision FROM documents WHERE id=$1", {edited}), "1");
}

TEST_F(DocumentEditRows, ReplaceChangesOneOccurrenceWithinTheLimitOnALiveDocument) {
  db.run("UPDATE documents SET content='one two' WHERE id='" + edited + "'");
  struct Case {
    const char* name;
    std::string actor, id, old, by;
    int limit;
    bool changed;
  };
  const std::vector<Case> cases = {
      {"absent", owner, edited, "three", "3", 100, false},
      {"the new length passes the limit", owner, edited, "two", "2+", 5, false},
      {"an account that may not write", viewer, edited, "two", "2", 100, false},
      {"an archived document", owner, archived, "y", "Y", 100, false},
      {"exactly the limit", owner, edited, "two", "2.0", 7, true},
  };
  for (const Case& c : cases) {
    db.run("SAVEPOINT c");
    EXPECT_EQ(replace(c.actor, c.id, c.old, c.by, c.limit), c.changed ? 1u : 0u) << c.name;
    db.run("ROLLBACK TO SAVEPOINT c");
  }
  auto rows = db.rows(replaceInDocument, {owner, edited, "two", "2.0", "7", "3", "4", "2"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "2");        // revision
  EXPECT_EQ(rows[0][1], "7");        // characters
  EXPECT_EQ(rows[0][3], " 2.0");     // the last 4
  EXPECT_EQ(rows[0][4], "e 2.");     // 4 after the second
  EXPECT_EQ(rows[0][5], "one 2.0");  // a markdown document's whole content
  EXPECT_EQ(content(edited), "one 2.0");
  EXPECT_EQ(db.value("SELECT content FROM documents WHERE id=$1", {archived}), "xyz");
}

TEST_F(DocumentEditRows, AnAppendOfExactlyTheLimitPassesAndOneMoreCharacterIsRefused) {
  EXPECT_EQ(append(owner, edited, "bb", 5), 1u);
  EXPECT_EQ(content(edited), "aaabb");
  EXPECT_EQ(append(owner, edited, "c", 5), 0u);
  EXPECT_EQ(content(edited), "aaabb");
  EXPECT_EQ(db.value("SELECT revision||','||history_changes FROM documents WHERE id=$1", {edited}), "2,1");
  // An archived document takes appends like any other; an account that may not write changes nothing.
  EXPECT_EQ(append(owner, archived, "!", 10), 1u);
  EXPECT_EQ(append(viewer, edited, "x", 100), 0u);
  EXPECT_EQ(db.rows(checkDocumentAppend, {viewer, edited, "none"}), (std::vector<std::vector<std::string>>{{"f", "0"}}));
  EXPECT_EQ(db.rows(checkDocumentAppend, {owner, edited, "none"}), (std::vector<std::vector<std::string>>{{"t", "0"}}));
}

// Revisions 1 to 4 of the edited document, each change weighing 10 characters but the newest its own.
class DocumentHistory : public DocumentEditRows {
 protected:
  void SetUp() override {
    DocumentEditRows::SetUp();
    db.run("INSERT INTO document_changes (id, document_id, revision, old_text, new_text, old_title, new_title) "
           "SELECT gen_random_uuid(), '" + edited + "', r, 'aaaaa', 'bbbbb', NULL, NULL FROM generate_series(1,3) r");
  }
  void newest(int weight) {
    db.run("INSERT INTO document_changes (id, document_id, revision, new_text) VALUES (gen_random_uuid(), '" + edited +
           "', 4, repeat('n'," + std::to_string(weight) + "))");
  }
  std::vector<std::string> prune(const std::string& actor, int characters, int changes) {
    auto rows = db.rows(pruneDocumentHistory, {actor, edited, std::to_string(characters), std::to_string(changes)});
    if (rows.size() != 1) throw std::runtime_error("pruning gives one row");
    return rows[0];
  }
  std::vector<std::string> kept() {
    return db.column("SELECT revision::text FROM document_changes WHERE document_id=$1 ORDER BY revision DESC", {edited});
  }
};

TEST_F(DocumentHistory, PruningKeepsTheNewestRunWithinBothLimits) {
  newest(10);
  struct Case {
    int characters, changes;
    std::vector<std::string> removed, kept;
  };
  const std::vector<Case> cases = {
      {100, 10, {"0", "0"}, {"4", "3", "2", "1"}},
      {25, 10, {"20", "2"}, {"4", "3"}},
      {100, 3, {"10", "1"}, {"4", "3", "2"}},
      {100, 1, {"30", "3"}, {"4"}},
      {40, 4, {"0", "0"}, {"4", "3", "2", "1"}},
  };
  for (const Case& c : cases) {
    db.run("SAVEPOINT c");
    EXPECT_EQ(prune(owner, c.characters, c.changes), c.removed) << c.characters << "," << c.changes;
    EXPECT_EQ(kept(), c.kept) << c.characters << "," << c.changes;
    db.run("ROLLBACK TO SAVEPOINT c");
  }
}

TEST_F(DocumentHistory, TheNewestChangeStaysEvenWhenItAlonePassesTheLimit) {
  newest(50);
  EXPECT_EQ(prune(owner, 5, 10), (std::vector<std::string>{"30", "3"}));
  EXPECT_EQ(kept(), std::vector<std::string>{"4"});
}

// (0,0) reads the same when nothing is due and when the account may not write. The edit path takes
// the edit lock first and prunes only when the lock returned the document.
TEST_F(DocumentHistory, TheEditPathPrunesOnlyUnderTheEditLock) {
  newest(10);
  auto editPath = [&](const std::string& actor) -> std::optional<std::vector<std::string>> {
    if (db.rows(lockDocumentForEdit, {actor, edited}).empty()) return std::nullopt;
    db.rows(appendToDocument, {actor, edited, "x", "none", "100", "0", "0", "0", "10", "0"});
    return prune(actor, 100, 1);
  };
  for (const std::string& refused : {viewer, outsider}) {
    EXPECT_EQ(prune(refused, 100, 1), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(editPath(refused), std::nullopt);
    EXPECT_EQ(kept().size(), 4u);
  }
  EXPECT_EQ(editPath(owner), (std::vector<std::string>{"30", "3"}));
  EXPECT_EQ(kept(), std::vector<std::string>{"4"});
}

// Committed rows in a schema of their own, so that two connections see them.
class SharedSchema {
 public:
  SharedSchema() : setup_(testing::connectTestCluster()) {
    exec(setup_, "SET client_min_messages=warning; DROP SCHEMA IF EXISTS edit_lock CASCADE; CREATE SCHEMA edit_lock; "
                 "SET search_path=edit_lock;" + testing::testFile("schema.sql") + testing::testFile("document_fixture.sql"));
  }
  ~SharedSchema() {
    exec(setup_, "DROP SCHEMA edit_lock CASCADE");
    PQfinish(setup_);
  }
  PGconn* connect() {
    PGconn* c = testing::connectTestCluster();
    exec(c, "SET search_path=edit_lock");
    return c;
  }
  static void exec(PGconn* c, const std::string& sql) {
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(PQexec(c, sql.c_str()), PQclear);
    auto s = PQresultStatus(r.get());
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) throw std::runtime_error(PQresultErrorMessage(r.get()));
  }

 private:
  PGconn* setup_;
};

std::unique_ptr<PGresult, void (*)(PGresult*)> execParams(PGconn* c, const std::string& sql,
                                                          const std::vector<std::string>& params) {
  std::vector<const char*> p;
  for (const std::string& s : params) p.push_back(s.c_str());
  return {PQexecParams(c, sql.c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0), PQclear};
}

TEST(DocumentEditLock, TwoEditsOfOneDocumentFollowOneAnother) {
  SharedSchema schema;
  std::unique_ptr<PGconn, void (*)(PGconn*)> first(schema.connect(), PQfinish), second(schema.connect(), PQfinish);
  SharedSchema::exec(first.get(), "BEGIN");
  auto locked = execParams(first.get(), lockDocumentForEdit, {owner, edited});
  ASSERT_EQ(PQntuples(locked.get()), 1) << PQresultErrorMessage(locked.get());
  EXPECT_STREQ(PQgetvalue(locked.get(), 0, 3), "1");

  SharedSchema::exec(second.get(), "BEGIN");
  const char* values[] = {owner.c_str(), edited.c_str()};
  ASSERT_EQ(PQsendQueryParams(second.get(), lockDocumentForEdit.c_str(), 2, nullptr, values, nullptr, nullptr, 0), 1);
  // The second waits for the first's row lock: its blocker is the first connection.
  std::string secondPid = std::to_string(PQbackendPID(second.get())), firstPid = std::to_string(PQbackendPID(first.get()));
  for (;;) {
    auto blockers = execParams(first.get(), "SELECT $2::int = ANY(pg_blocking_pids($1::int))", {secondPid, firstPid});
    ASSERT_EQ(PQntuples(blockers.get()), 1) << PQresultErrorMessage(blockers.get());
    if (std::string(PQgetvalue(blockers.get(), 0, 0)) == "t") break;
    ASSERT_EQ(PQconsumeInput(second.get()), 1);
    ASSERT_EQ(PQisBusy(second.get()), 1) << "the second lock returned before the first was released";
  }
  auto appended = execParams(first.get(), appendToDocument, {owner, edited, "b", "none", "100", "0", "0", "0", "10", "0"});
  ASSERT_EQ(PQntuples(appended.get()), 1) << PQresultErrorMessage(appended.get());
  SharedSchema::exec(first.get(), "COMMIT");

  // Released, the second lock reads the document as the first edit left it.
  std::unique_ptr<PGresult, void (*)(PGresult*)> after(PQgetResult(second.get()), PQclear);
  ASSERT_EQ(PQntuples(after.get()), 1) << PQresultErrorMessage(after.get());
  EXPECT_STREQ(PQgetvalue(after.get(), 0, 3), "2");
  EXPECT_STREQ(PQgetvalue(after.get(), 0, 5), "4");
  while (PGresult* rest = PQgetResult(second.get())) PQclear(rest);
  SharedSchema::exec(second.get(), "ROLLBACK");
}

}  // namespace
}  // namespace velkin::store
