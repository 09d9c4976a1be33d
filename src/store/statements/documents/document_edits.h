// The document statements that edit: the edit lock and its facts, the content read for an edit,
// rename, rewrite, append, replace of one occurrence, and the pruning of the change history. $1 is
// the acting account and $2 the document. Filled by buildDocumentEditStatements.
#pragma once

#include <string>
#include <string_view>

namespace velkin::store {

extern std::string documentEditColumns;
extern std::string lockDocumentForEdit;
extern std::string lockDocumentForReplace;
extern std::string readWritableDocumentContent;
extern std::string renameDocument;
extern std::string rewriteDocument;
extern std::string appendToDocument;
extern std::string checkDocumentAppend;
extern std::string replaceInDocument;
// Returns (0,0) both when nothing is due and when $1 may not write: run it only after the edit lock
// of the same transaction returned the document.
extern std::string pruneDocumentHistory;

// The number of lines of the text expression: its line breaks, plus one when it is not empty and
// does not end with one.
std::string lineCount(std::string_view text);

// Composes the values above and adds each to the registry. Idempotent.
void buildDocumentEditStatements();

}  // namespace velkin::store
