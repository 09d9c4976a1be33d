// Rows that take their access from another row: document places and notes.
#pragma once

#include <string>
#include <string_view>

#include "store/rules/scope.h"

namespace velkin::store {

// Read (write false) or write rule of the place row named by s.place; the write rule stands inside
// the membership row acl_m of writeMode.
std::string placeAdmits(std::string_view actor, bool write, std::string_view seer, bool offList, bool named,
                        const scope& s);
// Read rule of the note row named by s.note.
std::string noteAdmits(std::string_view actor, const scope& s);
// Write rule of the note row named by s.note, inside acl_m.
std::string noteWrites(std::string_view actor, const scope& s);
// A personal note is its author's alone: true for any other note, and for the author.
std::string noteAuthorAdmits(std::string_view note, std::string_view actor);

// The same rules, appended to out.
void placeAdmitsInto(std::string& out, std::string_view actor, bool write, std::string_view seer, bool offList,
                     bool named, const scope& s);
void noteAdmitsInto(std::string& out, std::string_view actor, const scope& s);
void noteWritesInto(std::string& out, std::string_view actor, const scope& s);
void noteAuthorAdmitsInto(std::string& out, std::string_view note, std::string_view actor);

}  // namespace velkin::store
