/*
 * Composes the SQL text of the document edits once and leaves it in global strings. One write
 * condition is built first and pasted into the locks, reads and edits; the pruning builds its own.
 * The column list has to be composed before the two locks that embed it, and the registry is
 * filled last because it reads the finished strings. An edit carries its permission and limits in
 * its WHERE, so a refused one returns no row instead of an error.
 */
#include "store/statements/documents/document_edits.h"

#include "store/fragments/list_columns.h"
#include "store/registry/registry.h"
#include "store/rules/scope.h"
#include "store/rules/write_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::string documentEditColumns;
std::string lockDocumentForEdit;
std::string lockDocumentForReplace;
std::string readWritableDocumentContent;
std::string renameDocument;
std::string rewriteDocument;
std::string appendToDocument;
std::string checkDocumentAppend;
std::string replaceInDocument;
std::string pruneDocumentHistory;

namespace {

// sha256 takes bytes, and the fixed encoding keeps the hash independent of the database's own.
constexpr std::string_view digest = "sha256(convert_to(d.content,'UTF8'))";
constexpr std::string_view windows = ",substr(d.content,";

void composeLocksAndReads(const std::string& writable) {
  // Callers read these by position: revision is column 3 and the length column 5, counted from 0.
  // The replace lock adds its two positions as 13 and 14.
  documentEditColumns =
      "d.workspace_id::text,d.format::text,d.title,d.revision,d.archived_at IS NOT NULL,d.content_characters,"
      "d.content_lines,d.table_rows,d.table_columns,d.table_ragged_rows,d.history_characters,d.history_changes,\n "
      "d.references_omitted";
  // A second edit waits here and then sees the row as the first one left it. This lock strength
  // still lets foreign key checks on the document pass.
  lockDocumentForEdit =
      cat("SELECT ", documentEditColumns, " FROM documents d WHERE d.id=$2 AND ", writable, " FOR NO KEY UPDATE OF d");
  // The second search starts one character after the first match, so overlaps count: "aa" in "aaa"
  // gives 1 and 1. Absent text gives 0 and 0.
  lockDocumentForReplace = cat("SELECT ", documentEditColumns,
                               ",strpos(d.content,$3),strpos(substr(d.content,strpos(d.content,$3)+1),$3) FROM "
                               "documents d WHERE d.id=$2 AND ",
                               writable, " FOR NO KEY UPDATE OF d");
  readWritableDocumentContent = cat("SELECT d.content FROM documents d WHERE d.id=$2 AND ", writable);
}

void composeEdits(const std::string& writable) {
  renameDocument = cat(
      "UPDATE documents AS d SET title=$3,title_norm=$4,revision=d.revision+1,updated_at=now(),history_characters=d."
      "history_characters+$5,history_changes=d.history_changes+1\n WHERE d.id=$2 AND ",
      writable, " RETURNING d.revision,d.content_characters,", digest);
  // SET expressions see the old row, so length and lines are computed from $5; RETURNING already
  // sees the new content.
  rewriteDocument = cat(
      "UPDATE documents AS d SET title=$3,title_norm=$4,content=$5::text,content_characters=char_length($5::text),"
      "content_lines=",
      lineCount("$5::text"),
      ",\n table_rows=$6,table_columns=$7,table_ragged_rows=$8,revision=d.revision+1,updated_at=now(),history_"
      "characters=d.history_characters+$9,history_changes=d.history_changes+1\n WHERE d.id=$2 AND ",
      writable, " RETURNING d.revision,d.content_characters,", digest, ",right(d.content,$10)");
  auto appended = [] { return cat("d.content||", documentJoin("$4"), "||$3::text"); };
  // The limit is tested on the joined length: "aaa" plus "bb" passes with $5=5, one more character
  // matches no row. The offset $10 counts from 0 and substr from 1, hence the +1.
  appendToDocument = cat(
      "UPDATE documents AS d SET content=", appended(), ",content_characters=char_length(", appended(), "),\n "
      "content_lines=", lineCount(cat("(", appended(), ")")),
      ",table_rows=$6,table_columns=$7,table_ragged_rows=$8,revision=d.revision+1,updated_at=now(),history_changes=d."
      "history_changes+1\n WHERE d.id=$2 AND ",
      writable, " AND char_length(", appended(), ")<=$5\n RETURNING d.revision,d.content_characters,", digest,
      ",right(d.content,$9)", windows, "$10::int+1,$9),CASE WHEN d.format='markdown' THEN d.content ELSE '' END");
  // The write condition is selected, not filtered on, so a refused account still gets a row, with
  // false. The join mode is $3 here, but $4 in the append.
  checkDocumentAppend = cat("SELECT ", writable, ",char_length(", documentJoin("$3"), ") FROM documents d WHERE d.id=$2");
  std::string replaced = "overlay(d.content placing $4 from strpos(d.content,$3) for char_length($3))";
  // The WHERE repeats the single-occurrence test, so an ambiguous or absent text changes nothing.
  // Unlike an append, an archived document is refused. "two" to "2.0" in "one two" gives 7-3+3=7,
  // which passes a limit of 7.
  replaceInDocument = cat(
      "UPDATE documents AS d SET content=", replaced,
      ",\n content_characters=char_length(d.content)-char_length($3)+char_length($4),\n content_lines=",
      lineCount(replaced),
      ",\n revision=d.revision+1,updated_at=now(),history_characters=d.history_characters+$6,history_changes=d."
      "history_changes+1\n WHERE d.id=$2 AND ",
      writable,
      " AND d.archived_at IS NULL\n   AND strpos(d.content,$3)>0\n   AND "
      "strpos(substr(d.content,strpos(d.content,$3)+1),$3)=0\n   AND "
      "char_length(d.content)-char_length($3)+char_length($4)<=$5\n RETURNING d.revision,d.content_characters,",
      digest, ",right(d.content,$7)", windows, "$8::int+1,$7),CASE WHEN d.format='markdown' THEN d.content ELSE '' END");
}

void composePruning() {
  // Without COALESCE one null column would make the whole weight null.
  constexpr std::string_view weight =
      "(COALESCE(char_length(c.old_text),0)+COALESCE(char_length(c.new_text),0)+COALESCE(char_length(c.old_title),0)+"
      "COALESCE(char_length(c.new_title),0))";
  // Sums run from the newest change down, so what stays is an unbroken newest run. Four changes of
  // 10 with $3=25 sum to 10, 20, 30, 40: the last two go and the result is (20,2). Place 1 stays
  // even when it alone passes the limit.
  pruneDocumentHistory = cat(
      "WITH ranked AS (SELECT c.id,sum(", weight,
      ") OVER newest AS characters,row_number() OVER newest AS place\n   FROM document_changes c JOIN documents d ON "
      "d.id=c.document_id WHERE d.id=$2 AND ",
      writableBy("$1", documentRowScope("d")),
      " WINDOW newest AS (ORDER BY c.revision DESC)),\n gone AS (DELETE FROM document_changes c USING ranked WHERE "
      "c.id=ranked.id AND ranked.place>1 AND (ranked.characters>$3 OR ranked.place>$4) RETURNING ",
      weight, " AS characters)\n SELECT COALESCE(sum(gone.characters),0)::int,count(*)::int FROM gone");
}

void registerDocumentEditValues() {
  registerValue({"documentEditColumns", std::nullopt, ValueKind::selectList, documentEditColumns, "FROM documents d"});
  const std::pair<const char*, const std::string*> statements[] = {
      {"lockDocumentForEdit", &lockDocumentForEdit},
      {"lockDocumentForReplace", &lockDocumentForReplace},
      {"readWritableDocumentContent", &readWritableDocumentContent},
      {"renameDocument", &renameDocument},
      {"rewriteDocument", &rewriteDocument},
      {"appendToDocument", &appendToDocument},
      {"checkDocumentAppend", &checkDocumentAppend},
      {"replaceInDocument", &replaceInDocument},
      {"pruneDocumentHistory", &pruneDocumentHistory},
  };
  for (const auto& [name, text] : statements) registerValue({name, std::nullopt, ValueKind::statement, *text, ""});
}

}  // namespace

std::string lineCount(std::string_view x) {
  // Removing the breaks and comparing lengths counts them: "a\nb\nc" gives 5-3=2, plus 1 for the
  // unfinished last line. The expression is pasted four times, so it must give the same value each
  // time.
  return cat("(char_length(", x, ")-char_length(translate(", x, ",E'\\n',''))+(", x, "<>'' AND right(", x,
             ",1)<>E'\\n')::int)");
}

void buildDocumentEditStatements() {
  // The column list is the first value composed, so it doubles as the mark of an earlier run.
  if (!documentEditColumns.empty()) return;
  std::string writable = writableBy("$1", documentScope("d"));
  composeLocksAndReads(writable);
  composeEdits(writable);
  composePruning();
  registerDocumentEditValues();
}

}  // namespace velkin::store
