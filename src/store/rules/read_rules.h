// The read rules: the condition that an account may read a row, from the row's scope.
#pragma once

#include <string>
#include <string_view>

#include "store/rules/scope.h"

namespace velkin::store {

std::string visibleTo(std::string_view actor, const scope& s);
std::string visibleToNamed(std::string_view actor, const scope& s);
std::string visibleToOffList(std::string_view actor, const scope& s);
std::string visibleToSeenBy(std::string_view actor, std::string_view seer, const scope& s);
std::string visibleToSeenByOffList(std::string_view actor, std::string_view seer, const scope& s);

std::string readMode(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s);
std::string settingAdmits(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s);
std::string projectAdmits(std::string_view actor, std::string_view seer, bool offList, bool named, const scope& s);
std::string ownAdmits(std::string_view workspace, std::string_view actor, std::string_view seer, bool offList,
                      bool named, const setting& own);
std::string visibleInArchive(std::string_view actor, const scope& s);

std::string memberOf(std::string_view workspace, std::string_view actor);
std::string visibleIncludingArchived(std::string_view workspace, std::string_view actor);
std::string sharedWorkspacesOf(std::string_view actor);
std::string viewerCount(std::string_view workspace);

// The same rules, appended to out.
void readModeInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                  const scope& s);
void settingAdmitsInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                       const scope& s);
void projectAdmitsInto(std::string& out, std::string_view actor, std::string_view seer, bool offList, bool named,
                       const scope& s);
void ownAdmitsInto(std::string& out, std::string_view workspace, std::string_view actor, std::string_view seer,
                   bool offList, bool named, const setting& own);
void memberOfInto(std::string& out, std::string_view workspace, std::string_view actor);

// Panics on a scope with no workspace.
void requireScope(const scope& s);
// A scope that names nothing beyond its workspace.
bool bareWorkspace(const scope& s);
// Checks a seer that is given.
void checkSeer(std::string_view seer);
// Panics on a seer given to the rule of a note.
void checkNoteSeer(std::string_view seer, const scope& s);

}  // namespace velkin::store
