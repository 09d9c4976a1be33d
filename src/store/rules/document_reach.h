// Documents: reading and writing through their places, who holds one, and its access word.
#pragma once

#include <string>
#include <string_view>

#include "store/rules/scope.h"

namespace velkin::store {

// Read (write false) or write rule of a document.
std::string documentReach(std::string_view actor, bool write, std::string_view seer, bool offList, bool named,
                          const scope& s);
// The actor is the owner or the document's creator.
std::string documentHolder(std::string_view actor, const scope& s);
// 'write', 'read' or 'none'.
std::string documentAccess(std::string_view actor, const scope& s);
// The creator reads the document, which the actor reads, only because they created it.
std::string documentCreatorReads(std::string_view actor, const scope& s);

// documentReach, appended to out.
void documentReachInto(std::string& out, std::string_view actor, bool write, std::string_view seer, bool offList,
                       bool named, const scope& s);

// Panics on the zero scope, then on a scope that is no document's.
void requireDocumentScope(const scope& s);

}  // namespace velkin::store
