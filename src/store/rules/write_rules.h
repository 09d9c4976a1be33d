// The write rules: the condition that an account may change a row, from the row's scope.
#pragma once

#include <string>
#include <string_view>

#include "store/rules/scope.h"

namespace velkin::store {

std::string writableBy(std::string_view actor, const scope& s);
std::string writableByOffList(std::string_view actor, const scope& s);
std::string writableBySeenByOffList(std::string_view actor, std::string_view seer, const scope& s);

std::string writeMode(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s);
// Inside the membership row acl_m of writeMode.
std::string settingWrites(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s);
std::string projectWrites(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s);
std::string ownWrites(std::string_view workspace, std::string_view actor, std::string_view seer, bool offList,
                      bool named, const setting& own);
// The fast write rule of the items that take assignees: no access lists, nothing extra for the owner.
std::string writableOpenly(std::string_view actor, const scope& s);
// Read (write false) or write rule of a project template.
std::string templateReach(std::string_view actor, bool write, const scope& s);

// Panics on a category's scope, which has no write mode.
void requireWriteMode(const scope& s);

// The same rules, appended to out.
void writeModeInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                   const scope& s);
void settingWritesInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                       const scope& s);
void projectWritesInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                       const scope& s);
void ownWritesInto(std::string& out, std::string_view workspace, std::string_view actor, std::string_view seer,
                   bool offList, bool named, const setting& own);
void templateReachInto(std::string& out, std::string_view actor, bool write, const scope& s);

}  // namespace velkin::store
