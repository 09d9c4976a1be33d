// Three compositions that many statements repeat inline: a task or project is open, and the label of
// a workspace as the acting account $1 sees it.
#pragma once

#include <string>
#include <string_view>

namespace velkin::store {

// a.status_meaning IN ('not_started','started') AND a.archived_at IS NULL, without brackets.
std::string openTaskOf(std::string_view alias);
// a.status<>'completed' AND a.archived_at IS NULL, without brackets.
std::string openProjectOf(std::string_view alias);
// A scalar sub-select: the workspace's kind, name and $1's access ("active", "archived", "removed",
// "left") as JSON text.
std::string workspaceLabelOf(std::string_view workspace);

}  // namespace velkin::store
