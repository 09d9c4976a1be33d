// The document statements that read: readable and own documents, references between documents and
// the two patterns that find them in text, the kinds of place a document stands on, the document
// columns, list filters and counts, one readable row, and what a move of work does to documents.
// $1 is the acting account. Filled by buildDocumentStatements.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/text/pattern.h"
#include "store/rules/scope.h"

namespace velkin::store {

// What a document can be placed on.
struct documentPlace {
  std::string table;   // the place's rows
  std::string column;  // the column of document_links that holds the place's id
  std::string name;    // the place's display name on a place row x
  ScopeConstructor scope = nullptr;
};

using DocumentPlaces = std::map<std::string, documentPlace, std::less<>>;

// Place kind (document_links.kind) to place; six kinds.
const DocumentPlaces& documentPlaces();

// A workspace standing as a document's place: the workspace a.id and nothing else.
scope workspacePlaceScope(std::string_view alias);

extern std::string documentReadableOrArchived;
extern std::string ownDocumentsFrom;
// [[Title]] or [[Title|shown words]] on one line: the target as group 1, the label as group 2.
extern base::Pattern documentReferencePattern;
// At the start of a line: up to three spaces and a fence of three or more backticks or tildes (group 1).
extern base::Pattern codeFencePattern;
extern std::string referenceTarget;
extern std::string listDocumentReferences;
extern std::string listDocumentBacklinks;
// Seventeen columns of a document d as $1 sees it.
extern std::string documentColumns;
extern std::string documentListFilter;
extern std::string countHiddenOwnDocuments;
extern std::string countReadableDocuments;
extern std::string readDocumentRow;
extern std::string previewDocumentMove;

// Composes the values above and adds each to the registry. Idempotent.
void buildDocumentStatements();

}  // namespace velkin::store
