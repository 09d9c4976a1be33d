// Where the assignees of each kind of work are kept, and the conditions and labels built on them:
// who holds a piece of work, whether anyone who can change it holds it, and its first assignee.
#pragma once

#include <map>
#include <array>
#include <string>
#include <utility>
#include <string_view>

#include "store/rules/scope.h"

namespace velkin::store {

struct assigneeTable {
  std::string table;   // the assignee rows: account_id, assigned_at (and turn_position for steps)
  std::string column;  // the column of table that holds the item's id
  std::string items;   // the table of the items
  ScopeConstructor scope = nullptr;
};

using AssigneeTables = std::map<std::string, assigneeTable, std::less<>>;

// The four kinds of work that take assignees; filled by buildAssigneeTables.
const AssigneeTables& assigneeTables();
// Idempotent.
void buildAssigneeTables();
// The record of the kind in the map (empty names for a kind the map lacks); panics on an empty map.
assigneeTable assigneeTableOf(const AssigneeTables& tables, std::string_view kind);

// Seven conditions on one kind of work, all on the same scope.
struct workRules {
  std::string openly;
  std::string byRules;
  std::string otherOpenly;
  std::string otherByRules;
  std::string assigneeOpenly;   // on the assignee row hl
  std::string assigneeByRules;  // on the assignee row hw
  std::string readable;
};

// The seven rules with their field names, in declaration order.
inline std::array<std::pair<const char*, const std::string*>, 7> workRuleFields(const workRules& r) {
  return {{{"openly", &r.openly},
           {"byRules", &r.byRules},
           {"otherOpenly", &r.otherOpenly},
           {"otherByRules", &r.otherByRules},
           {"assigneeOpenly", &r.assigneeOpenly},
           {"assigneeByRules", &r.assigneeByRules},
           {"readable", &r.readable}}};
}

// The item a of kind K is still live; any kind other than task, project, routine is a routine step.
std::string workLive(std::string_view kind, std::string_view a);
std::string keptMark(std::string_view kind, std::string_view a, std::string_view x, std::string_view y,
                     std::string_view z);
std::string holdsLive(std::string_view kind, std::string_view a, std::string_view x, std::string_view y);
std::string heldLiveBy(std::string_view kind, std::string_view a, std::string_view actor, std::string_view x,
                       std::string_view y);
std::string unheldOpenly(std::string_view kind, std::string_view a, std::string_view x);
std::string unheldLive(std::string_view kind, std::string_view a, std::string_view x, std::string_view y);
// Mode 0: nobody who can change it holds it; 2: nobody holds it; other: by the readable rule. Only
// work in a shared workspace counts.
std::string assignmentUnassigned(std::string_view kind, std::string_view a, int mode, workRules rules);
// JSON text of the item's first assignee as an AssigneeLabel, or NULL.
std::string assignedLabel(std::string_view kind, std::string_view a, std::string_view workspace,
                          std::string_view actor, std::string_view mark);
std::string stepAssigned(std::string_view z);

}  // namespace velkin::store
