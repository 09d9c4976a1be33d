/*
 * Composes the SQL texts and the two patterns for reading documents, and keeps them in globals
 * that hold nothing useful until buildDocumentStatements has run. The texts are joined from rule
 * and label fragments with the acting account as $1, so the query itself decides who may read
 * what. Some values are built into later ones, such as referenceTarget into both reference lists,
 * so a fragment has to be assigned before the text that embeds it. As a last step the finished
 * values go to the registry.
 */
#include "store/statements/documents/documents.h"

#include "store/fragments/labels.h"
#include "store/fragments/list_columns.h"
#include "store/fragments/work_compositions.h"
#include "store/registry/registry.h"
#include "store/rules/document_reach.h"
#include "store/rules/filing.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::string documentReadableOrArchived;
std::string ownDocumentsFrom;
base::Pattern documentReferencePattern;
base::Pattern codeFencePattern;
std::string referenceTarget;
std::string listDocumentReferences;
std::string listDocumentBacklinks;
std::string documentColumns;
std::string documentListFilter;
std::string countHiddenOwnDocuments;
std::string countReadableDocuments;
std::string readDocumentRow;
std::string previewDocumentMove;

namespace {

// Also serves as the mark that building is done: buildDocumentStatements returns at once when it
// is not empty.
DocumentPlaces places;

// The name expressions and the registry entries both rely on the alias x for the place row. A
// further kind also needs its column in the COALESCE of documentListFilter, or filtering by that
// kind finds nothing.
void buildDocumentPlaces() {
  places = {
      {"project", {"projects", "project_id", "x.name", projectScope}},
      {"goal", {"goals", "goal_id", "x.title", goalScope}},
      {"task", {"tasks", "task_id", "x.title", taskScope}},
      {"routine", {"routines", "routine_id", "x.name", routineScope}},
      {"workspace", {"workspaces", "target_workspace_id", "x.name", workspacePlaceScope}},
      {"category", {"workspace_categories", "category_id", "x.name", categoryScope}},
  };
}

void composeReferences() {
  // The outer parentheses matter because ownDocumentsFrom appends this after an AND. Without them
  // the OR would let in archived documents that $1 did not create.
  documentReadableOrArchived =
      cat("(", visibleTo("$1", documentScope("d")), " OR ", visibleInArchive("$1", documentScope("d")), ")");
  ownDocumentsFrom = cat("FROM documents d WHERE d.created_by=$1 AND ", documentReadableOrArchived);
  // The target may not contain a pipe but the label may, so the first pipe splits: [[A|B|C]] gives
  // A and B|C. [[]] also matches, with an empty target.
  documentReferencePattern = base::Pattern::compile("core", "documentReferencePattern",
                                                    R"(\[\[([^\[\]|\n]*)(?:\|([^\[\]\n]*))?\]\])");
  codeFencePattern = base::Pattern::compile("core", "codeFencePattern", "^ {0,3}(`{3,}|~{3,})");
  // A correlated subquery on a reference row r. Titles are not unique, so the document updated
  // last wins and the greater id breaks a tie. Only documents $1 can read compete, so one
  // reference can resolve differently for two accounts, or to NULL.
  referenceTarget = cat(
      "(SELECT c.id FROM documents c WHERE c.workspace_id=r.workspace_id AND c.title_norm=r.target_title_norm AND "
      "c.archived_at IS NULL AND ",
      visibleTo("$1", documentScope("c")), " ORDER BY c.updated_at DESC,c.id DESC LIMIT 1)");
  // A reference that resolves to nothing keeps its row, with an empty id. The creator can still
  // list the references after losing read access to the document.
  listDocumentReferences =
      cat("SELECT r.target_title,COALESCE(", referenceTarget,
          "::text,'') FROM document_references r JOIN documents d ON d.id=r.source_document_id\n WHERE d.id=$2 AND ",
          visibleOrOwn("d.created_by=$1", "$1", documentRowScope("d")), " ORDER BY r.target_title_norm");
  // $4 must already be in the normalized form of target_title_norm. Matching the title is not
  // enough: if two live documents are titled Plan, a reference counts only for the one
  // referenceTarget picks. IN gives a source one row however many of its references match, and a
  // document never lists itself.
  listDocumentBacklinks =
      cat("SELECT s.id::text,s.title FROM documents s\n WHERE s.id IN (SELECT r.source_document_id FROM "
          "document_references r WHERE r.workspace_id=$3::uuid AND r.target_title_norm=$4 AND ",
          referenceTarget, "=$2::uuid)\n AND s.id<>$2::uuid AND s.archived_at IS NULL AND ",
          visibleTo("$1", documentRowScope("s")), " ORDER BY s.updated_at DESC,s.id DESC LIMIT $5");
}

void composeDocumentRow() {
  scope d = documentScope("d");
  // Callers read these by position, so the order must hold: thirteen plain columns at 0 to 12, the
  // workspace and creator labels at 13 and 14, access at 15 and the creator's own read at 16.
  documentColumns =
      cat("d.id::text,d.title,d.format::text,d.content_characters,d.content_lines,d.table_rows,d.table_columns,"
          "d.table_ragged_rows,d.revision,d.created_at,d.updated_at,d.archived_at,d.workspace_id::text,\n ",
          workspaceLabelOf("d.workspace_id"), ",", accountLabel("d.created_by", "d.workspace_id", "$1"), ",\n ",
          documentAccess("$1", d), ",", documentCreatorReads("$1", d));
  // A document that does not exist and one that $1 may not read both give no row, so the result
  // does not tell them apart.
  readDocumentRow = cat("SELECT ", documentColumns, " FROM documents d WHERE d.id=$2 AND ", visibleTo("$1", d));
}

void composeListsAndCounts() {
  // Starts with AND, so it must follow a condition. An empty $3, $4 or $5 switches that filter
  // off, and NULLIF keeps the empty string away from the uuid cast. 'none' asks for documents
  // without links, whether or not $1 could see such links. Another kind needs a link $1 can see
  // whose place is $6; with $6 empty the comparison is NULL and nothing matches.
  documentListFilter =
      cat(" AND ($2 OR d.archived_at IS NULL) AND ($3='' OR d.workspace_id=NULLIF($3,'')::uuid) AND ($4='' OR "
          "d.format::text=$4)\n AND ($5='' OR ($5='none' AND NOT EXISTS(SELECT 1 FROM document_links l WHERE "
          "l.document_id=d.id))\n  OR EXISTS(SELECT 1 FROM document_links l WHERE l.document_id=d.id AND "
          "l.kind::text=$5 AND "
          "COALESCE(l.project_id,l.goal_id,l.task_id,l.routine_id,l.target_workspace_id,l.category_id)=NULLIF($6,'')::"
          "uuid\n   AND ",
          visibleTo("$1", documentLinkScope("l")), "))");
  // Shares the parameters $1 to $6 with documentListFilter. A document hidden by the rules while
  // its creator is still a member counts in the second column; once the membership ends it counts
  // in the first.
  countHiddenOwnDocuments =
      cat("SELECT count(*) FILTER (WHERE ", ownFormerRows("d.created_by=$1", "$1", documentScope("d")),
          "),count(*) FILTER (WHERE ", ownRestrictedRows("d.created_by=$1", "$1", documentScope("d")),
          ")\n FROM documents d WHERE d.created_by=$1", documentListFilter);
  countReadableDocuments =
      cat("SELECT count(*) FROM documents d WHERE ", visibleTo("$1", documentScope("d")), " AND d.archived_at IS NULL");
}

void composeMovePreview() {
  // The third result column looks only at links $1 can see, the fourth at all of the document's
  // links in its workspace. If the one link that stays behind is hidden from $1, the third NOT
  // EXISTS is true and the fourth false. A document without links passes both, leaving the answer
  // to documentWriterBlindSeenBy. Ids outside workspace $3 give no row, and rows come in id order,
  // not in the order of $2.
  std::string moved = placeMoved("o", "$4", "$5", "$6", "$7");
  previewDocumentMove = cat(
      "SELECT d.id::text,", visibleTo("$1", documentScope("d")),
      ",\n NOT EXISTS(SELECT 1 FROM document_links o WHERE o.document_id=d.id AND o.workspace_id=d.workspace_id AND "
      "NOT ",
      moved, "\n   AND ", visibleTo("$1", documentLinkScope("o")), ") AND ",
      documentWriterBlindSeenBy("$1", documentScope("d")),
      ",\n NOT EXISTS(SELECT 1 FROM document_links o WHERE o.document_id=d.id AND o.workspace_id=d.workspace_id AND "
      "NOT ",
      moved, ")\n   AND ", documentWriterBlindSeenBy("d.created_by", documentScope("d")),
      "\n FROM documents d WHERE d.id=ANY($2::text[]::uuid[]) AND d.workspace_id=$3 ORDER BY d.id");
}

// The last field names the rows that a fragment's aliases refer to. It is empty for patterns,
// whole statements and ownDocumentsFrom, which brings its own FROM.
void registerDocumentValues() {
  registerValue({"documentReadableOrArchived", std::nullopt, ValueKind::condition, documentReadableOrArchived,
                 "documents d"});
  registerValue({"ownDocumentsFrom", std::nullopt, ValueKind::from, ownDocumentsFrom, ""});
  registerValue({"documentReferencePattern", std::nullopt, ValueKind::pattern, documentReferencePattern.expression(), ""});
  registerValue({"codeFencePattern", std::nullopt, ValueKind::pattern, codeFencePattern.expression(), ""});
  registerValue({"referenceTarget", std::nullopt, ValueKind::expression, referenceTarget, "document_references r"});
  registerValue({"listDocumentReferences", std::nullopt, ValueKind::statement, listDocumentReferences, ""});
  registerValue({"listDocumentBacklinks", std::nullopt, ValueKind::statement, listDocumentBacklinks, ""});
  // Two entries for each kind, so six kinds give twelve under the one name documentPlaces.
  for (const auto& [kind, p] : places) {
    std::string from = cat(p.table, " x");
    registerValue({"documentPlaces", cat(kind, ".name"), ValueKind::expression, p.name, from});
    // The place column and kind together with the place's read rule, so a wrong column shows.
    registerValue({"documentPlaces", cat(kind, ".scope"), ValueKind::condition,
                   cat("x.id IN (SELECT l.", p.column, " FROM document_links l WHERE l.kind='", kind, "') AND ",
                       visibleTo("$1", p.scope("x"))),
                   from});
  }
  registerValue({"documentColumns", std::nullopt, ValueKind::selectList, documentColumns, "FROM documents d"});
  registerValue({"documentListFilter", std::nullopt, ValueKind::conditionTail, documentListFilter, "documents d"});
  registerValue({"countHiddenOwnDocuments", std::nullopt, ValueKind::statement, countHiddenOwnDocuments, ""});
  registerValue({"countReadableDocuments", std::nullopt, ValueKind::statement, countReadableDocuments, ""});
  registerValue({"readDocumentRow", std::nullopt, ValueKind::statement, readDocumentRow, ""});
  registerValue({"previewDocumentMove", std::nullopt, ValueKind::statement, previewDocumentMove, ""});
}

}  // namespace

const DocumentPlaces& documentPlaces() { return places; }

// The row is itself the workspace, so its own id stands where other scopes have a workspace
// column: alias x gives x.id.
scope workspacePlaceScope(std::string_view alias) { return workspaceScope(cat(alias, ".id")); }

void buildDocumentStatements() {
  // Keeps a second call from registering the values twice. Registration has to stay last, since it
  // reads what the other steps assign.
  if (!places.empty()) return;
  composeReferences();
  buildDocumentPlaces();
  composeDocumentRow();
  composeListsAndCounts();
  composeMovePreview();
  registerDocumentValues();
}

}  // namespace velkin::store
