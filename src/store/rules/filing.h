// Where work is filed: the private category that governs it, and whether it is held privately.
#pragma once

#include <string>
#include <string_view>

#include "store/rules/scope.h"

namespace velkin::store {

enum class Placed { filed = 0, privateCategory = 1, held = 2 };

// filed and privateCategory give a category id or NULL; held gives a condition.
std::string itemPlaced(Placed mode, std::string_view seer, const scope& s);
std::string filedIn(const scope& s);
std::string privateCategoryOf(const scope& s);
std::string privateCategorySeenBy(std::string_view seer, const scope& s);
std::string heldPrivately(const scope& s);
std::string heldPrivatelySeenBy(std::string_view seer, const scope& s);
// The filing of the document place row acl_b by what it points at.
std::string placePlaced(std::string_view workspace, Placed mode, std::string_view seer);
std::string documentHeldAs(std::string_view seer, const scope& s);
// Distinct ids, ascending: the private categories that govern the places, or that they are filed in.
std::string documentCategories(const scope& s);
std::string documentFiledIn(const scope& s);
// The creator reads the document only as its creator: no place is read by both the seer and them.
std::string documentWriterBlindSeenBy(std::string_view seer, const scope& s);

}  // namespace velkin::store
