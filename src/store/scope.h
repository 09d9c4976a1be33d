// Where a row stands for the access rules: SQL expressions over the alias a statement gives the row.
// An empty text is an absent field. One constructor per kind of row.
#pragma once

#include <string>
#include <string_view>

namespace velkin::store {

// A row's own access setting.
struct Setting {
  std::string list;      // item_access column of its entries: task_id, routine_id, goal_id, document_id, category_id
  std::string id;        // the row's id, compared with that column
  std::string private_;  // the row's boolean private column
  std::string category;  // the workspace category it is filed in; empty for documents and categories
  bool operator==(const Setting&) const = default;
};

// The item whose access a row follows.
struct Follow {
  std::string from;       // FROM item of the followed row, with its alias
  std::string where;      // joins the followed row to the row in hand
  std::string workspace;  // the followed row's workspace id
  Setting own;            // the followed row's setting
  bool operator==(const Follow&) const = default;
};

struct Scope {
  std::string workspace;
  std::string project;
  bool tied = false;  // the project must lie in the row's own workspace
  Setting own;
  std::string document;
  std::string creator;
  std::string template_;  // alias of a project template row
  std::string place;      // alias of a document place row
  Follow item;
  std::string note;  // alias of a note row
  bool operator==(const Scope&) const = default;
};

// The signature the catalogue's tables keep constructors under.
using ScopeConstructor = Scope (*)(std::string_view);

Scope projectScope(std::string_view alias);
Scope milestoneScope(std::string_view alias);
Scope taskScope(std::string_view alias);
Scope taskActivityScope(std::string_view alias);
Scope noteRowScope(std::string_view alias);
Scope dependencyScope(std::string_view alias);
Scope workspaceScope(std::string_view expression);
Scope routineScope(std::string_view alias);
Scope stepScope(std::string_view alias);
Scope pauseScope(std::string_view alias);
Scope verdictScope(std::string_view alias);
Scope goalScope(std::string_view alias);
Scope goalLinkScope(std::string_view alias);
Scope documentScope(std::string_view alias);
Scope documentRowScope(std::string_view alias);
Scope documentLinkScope(std::string_view alias);
Scope categoryScope(std::string_view alias);
Scope templateScope(std::string_view alias);

// A category row that still shows its label: live, or private.
std::string categoryLabelled(std::string_view alias);

// The settings of the targets, on their reserved aliases.
Setting taskSettingOf(std::string_view alias);
Setting routineSettingOf(std::string_view alias);
Setting goalSettingOf(std::string_view alias);
Setting categorySettingOf(std::string_view alias);

// The scope of a document's place row acl_b, with the document's own workspace expression.
Scope placeScopeIn(std::string_view workspace);

}  // namespace velkin::store
