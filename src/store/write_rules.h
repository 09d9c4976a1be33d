// The write rules: the condition that an account may change a row, from the row's scope.
#pragma once

#include <string>
#include <string_view>

#include "store/scope.h"

namespace velkin::store {

std::string writableBy(std::string_view actor, const Scope& s);
std::string writableByOffList(std::string_view actor, const Scope& s);
std::string writableBySeenByOffList(std::string_view actor, std::string_view seer, const Scope& s);

std::string writeMode(std::string_view actor, std::string_view seer, bool offList, bool named, const Scope& s);
// Inside the membership row acl_m of writeMode.
std::string settingWrites(std::string_view actor, std::string_view seer, bool offList, bool named, const Scope& s);
std::string projectWrites(std::string_view actor, std::string_view seer, bool offList, bool named, const Scope& s);
std::string ownWrites(std::string_view workspace, std::string_view actor, std::string_view seer, bool offList,
                      bool named, const Setting& own);
// The fast write rule of the items that take assignees: no access lists, nothing extra for the owner.
std::string writableOpenly(std::string_view actor, const Scope& s);
// Read (write false) or write rule of a project template.
std::string templateReach(std::string_view actor, bool write, const Scope& s);

}  // namespace velkin::store
