// Where a row stands for the access rules: SQL expressions over the alias a statement gives the row.
// An empty text is an absent field. One constructor per kind of row.
#pragma once

#include <string>
#include <string_view>

namespace velkin::store {

// A row's own access setting.
struct setting {
  std::string list;      // item_access column of its entries: task_id, routine_id, goal_id, document_id, category_id
  std::string id;        // the row's id, compared with that column
  std::string private_;  // the row's boolean private column
  std::string category;  // the workspace category it is filed in; empty for documents and categories
  bool operator==(const setting&) const = default;
};

// The item whose access a row follows.
struct follow {
  std::string from;       // FROM item of the followed row, with its alias
  std::string where;      // joins the followed row to the row in hand
  std::string workspace;  // the followed row's workspace id
  setting own;            // the followed row's setting
  bool operator==(const follow&) const = default;
};

struct scope {
  std::string workspace;
  std::string project;
  bool tied = false;  // the project must lie in the row's own workspace
  setting own;
  std::string document;
  std::string creator;
  std::string template_;  // alias of a project template row
  std::string place;      // alias of a document place row
  follow item;
  std::string note;  // alias of a note row
  bool operator==(const scope&) const = default;
};

// The signature the catalogue's tables keep constructors under.
using ScopeConstructor = scope (*)(std::string_view);

scope projectScope(std::string_view alias);
scope milestoneScope(std::string_view alias);
scope taskScope(std::string_view alias);
scope taskActivityScope(std::string_view alias);
scope noteRowScope(std::string_view alias);
scope dependencyScope(std::string_view alias);
scope workspaceScope(std::string_view expression);
scope routineScope(std::string_view alias);
scope stepScope(std::string_view alias);
scope pauseScope(std::string_view alias);
scope verdictScope(std::string_view alias);
scope goalScope(std::string_view alias);
scope goalLinkScope(std::string_view alias);
scope documentScope(std::string_view alias);
scope documentRowScope(std::string_view alias);
scope documentLinkScope(std::string_view alias);
scope categoryScope(std::string_view alias);
scope templateScope(std::string_view alias);

// A category row that still shows its label: live, or private.
std::string categoryLabelled(std::string_view alias);

// The settings of the targets, on their reserved aliases.
setting taskSettingOf(std::string_view alias);
setting routineSettingOf(std::string_view alias);
setting goalSettingOf(std::string_view alias);
setting categorySettingOf(std::string_view alias);

// The scope of a document's place row acl_b, with the document's own workspace expression.
scope placeScopeIn(std::string_view workspace);

}  // namespace velkin::store
