/*
 * Builds the SQL text that tells which private category governs a row, or whether the row is held
 * privately. itemPlaced renders this for one project, task, routine or goal; placePlaced chooses
 * by what a document place points at and hands its project, task, routine and goal branches to
 * itemPlaced. The document functions then gather placePlaced over the rows of document_links,
 * which must carry the alias acl_b because the rendered text names it. An empty seer leaves the
 * seer test out, so the SeenBy forms check their seer before passing it on.
 */
#include "store/rules/filing.h"

#include "base/panic/panic.h"
#include "store/rules/document_reach.h"
#include "store/rules/guards.h"
#include "store/rules/read_rules.h"
#include "store/rules/rule_pieces.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

constexpr const char* filingText =
    "core: where work is filed is rendered on a project, a stage, a task, a routine or a goal";

// Gives the category's id only if it is private and belongs to the given workspace. A shared
// category, a missing one and one that fails the seer test all come out as NULL, so callers can
// test for a private category with IS NOT NULL.
std::string categoryPick(std::string_view category, std::string_view workspace, std::string_view seer) {
  return cat("(SELECT acl_c.id FROM workspace_categories acl_c WHERE acl_c.id=", category,
             " AND acl_c.workspace_id=", workspace, " AND acl_c.private",
             seer.empty() ? std::string() : cat(" AND ", seerTest(seer)), ")");
}

// Text from FROM onwards, so it can follow either a column list or SELECT 1. IS NOT DISTINCT FROM
// lets a NULL workspace match a NULL workspace, which a plain equals sign would drop.
std::string placesOf(const scope& d) {
  return cat("FROM document_links acl_b WHERE acl_b.document_id=", d.document,
             " AND acl_b.workspace_id IS NOT DISTINCT FROM ", d.workspace);
}

// Suits the two modes that give ids. Places without a governing category yield NULL and are
// filtered out, so a document with no places, or only such places, gives an empty array and not
// NULL.
std::string documentLabels(const scope& d, Placed mode) {
  requireDocumentScope(d);
  return cat("ARRAY(SELECT DISTINCT acl_y.c FROM (SELECT ", placePlaced(d.workspace, mode, ""), " AS c ", placesOf(d),
             ") acl_y WHERE acl_y.c IS NOT NULL ORDER BY acl_y.c)");
}

scope targetScope(std::string_view workspace, std::string_view project, const setting& own) {
  scope s;
  s.workspace = std::string(workspace);
  s.project = std::string(project);
  s.tied = !project.empty();
  s.own = own;
  return s;
}

}  // namespace

// The project part and the own part are rendered first, and the end of the method decides which of
// them is used or how they are joined. filed and privateCategory differ only for rows with their
// own access list: filed still names the category, privateCategory gives NULL.
std::string itemPlaced(Placed mode, std::string_view seer, const scope& s) {
  requireScope(s);
  checkSeer(seer);
  if (!s.document.empty() || !s.template_.empty() || !s.place.empty() || !s.note.empty() || !s.item.from.empty())
    base::panic(filingText);
  std::string projectPart, ownPart;
  if (!s.project.empty()) {
    std::string match = projectMatch(s.project, s.tied, s.workspace);
    std::string pick = categoryPick("acl_p.category_id", "acl_p.workspace_id", seer);
    switch (mode) {
      case Placed::filed:
        projectPart = cat("(SELECT ", pick, " FROM projects acl_p WHERE ", match, ")");
        break;
      // A restricted project is governed by its own list, so its category is not reported even if
      // that category is private.
      case Placed::privateCategory:
        projectPart =
            cat("(SELECT CASE WHEN acl_p.restricted THEN NULL ELSE ", pick, " END FROM projects acl_p WHERE ", match, ")");
        break;
      // EXISTS makes this a plain condition: a project row that is not found gives false, where
      // the other two modes give NULL.
      case Placed::held:
        projectPart = cat("EXISTS(SELECT 1 FROM projects acl_p WHERE ", match, " AND (acl_p.restricted OR ", pick,
                          " IS NOT NULL))");
        break;
    }
  }
  if (!s.own.category.empty()) {
    std::string pick = categoryPick(s.own.category, s.workspace, seer);
    switch (mode) {
      case Placed::filed:
        ownPart = pick;
        break;
      case Placed::privateCategory:
        ownPart = cat("(CASE WHEN ", s.own.private_, " THEN NULL ELSE ", pick, " END)");
        break;
      case Placed::held:
        ownPart = cat("(", s.own.private_, " OR ", pick, " IS NOT NULL)");
        break;
    }
  }
  // A task that has a project is judged by the project alone. If project_id is set and the project
  // sits in a shared category, the result is NULL even when the task's own category is private,
  // because CASE never reaches the ELSE. Any list other than task_id beside a project panics.
  if (!s.project.empty()) {
    if (s.own.list == "task_id")
      return cat("(CASE WHEN ", s.project, " IS NOT NULL THEN ", projectPart, " ELSE ", ownPart, " END)");
    if (s.own.list.empty()) return projectPart;
    base::panic(filingText);
  }
  if (!s.own.category.empty()) return ownPart;
  base::panic(filingText);
}

std::string filedIn(const scope& s) { return itemPlaced(Placed::filed, "", s); }

std::string privateCategoryOf(const scope& s) { return itemPlaced(Placed::privateCategory, "", s); }

// The seer is checked here because itemPlaced reads an empty one as no seer at all and would
// answer for everyone. Only the panic matters, so the returned text is dropped.
std::string privateCategorySeenBy(std::string_view seer, const scope& s) {
  requireScope(s);
  actorExpression(seer);
  return itemPlaced(Placed::privateCategory, seer, s);
}

// Documents branch off before itemPlaced, which panics on a document scope.
std::string heldPrivately(const scope& s) {
  requireScope(s);
  if (!s.document.empty()) return documentHeldAs("", s);
  return itemPlaced(Placed::held, "", s);
}

std::string heldPrivatelySeenBy(std::string_view seer, const scope& s) {
  requireScope(s);
  actorExpression(seer);
  if (!s.document.empty()) return documentHeldAs(seer, s);
  return itemPlaced(Placed::held, seer, s);
}

// The first target column that is set decides, in the order project, task, routine, goal,
// category; a place with both task_id and category_id is judged by its task. A target row that is
// not found in the workspace, or no target at all, gives the mode's empty answer.
std::string placePlaced(std::string_view workspace, Placed mode, std::string_view seer) {
  std::string w = rowExpression(workspace);
  checkSeer(seer);
  // The cast keeps the branches one type, since the other modes yield uuid ids and held yields a
  // boolean.
  std::string none = mode == Placed::held ? "false" : "NULL::uuid";
  std::string category = categoryPick("acl_b.category_id", w, seer);
  if (mode == Placed::held) category = cat("(", category, " IS NOT NULL)");
  return cat("CASE WHEN acl_b.project_id IS NOT NULL THEN ", itemPlaced(mode, seer, targetScope(w, "acl_b.project_id", {})),
             " WHEN acl_b.task_id IS NOT NULL THEN COALESCE((SELECT ",
             itemPlaced(mode, seer, targetScope(w, "acl_t.project_id", taskSettingOf("acl_t"))),
             " FROM tasks acl_t WHERE acl_t.id=acl_b.task_id AND acl_t.workspace_id=", w, "),", none,
             ") WHEN acl_b.routine_id IS NOT NULL THEN COALESCE((SELECT ",
             itemPlaced(mode, seer, targetScope(w, "", routineSettingOf("acl_e"))),
             " FROM routines acl_e WHERE acl_e.id=acl_b.routine_id AND acl_e.workspace_id=", w, "),", none,
             ") WHEN acl_b.goal_id IS NOT NULL THEN COALESCE((SELECT ",
             itemPlaced(mode, seer, targetScope(w, "", goalSettingOf("acl_f"))),
             " FROM goals acl_f WHERE acl_f.id=acl_b.goal_id AND acl_f.workspace_id=", w, "),", none,
             ") WHEN acl_b.category_id IS NOT NULL THEN ", category, " ELSE ", none, " END");
}

// A document is held when it is private itself, or when it has places and each of them is held.
// With one held and one open place the inner NOT EXISTS fails and the result is false. The first
// EXISTS is needed because a document without places would otherwise pass the second test.
std::string documentHeldAs(std::string_view seer, const scope& s) {
  requireDocumentScope(s);
  checkSeer(seer);
  std::string places = placesOf(s);
  return cat("(", s.own.private_, " OR (EXISTS(SELECT 1 ", places, ") AND NOT EXISTS(SELECT 1 ", places, " AND NOT (",
             placePlaced(s.workspace, Placed::held, seer), "))))");
}

std::string documentCategories(const scope& s) { return documentLabels(s, Placed::privateCategory); }

std::string documentFiledIn(const scope& s) { return documentLabels(s, Placed::filed); }

// Rules out, one by one, the other ways the creator could read: the item's list, being an owner,
// and the places. The document must not be private, and the creator must be a member with an
// account that is not deleted.
std::string documentWriterBlindSeenBy(std::string_view seer, const scope& s) {
  requireDocumentScope(s);
  checkedActor(seer);
  const std::string& c = s.creator;
  const std::string& w = s.workspace;
  scope places = placeScopeIn(w);
  // The read rules' guards, before any text.
  checkedActor(c);
  checkedRowExpression(w);
  std::string out = cat("(NOT ", s.own.private_, " AND EXISTS(SELECT 1 FROM accounts acl_a WHERE acl_a.id=", c,
                        " AND acl_a.deleted_at IS NULL) AND ");
  memberOfInto(out, w, c);
  out += " AND NOT ";
  itemListEntryInto(out, s.own.list, s.own.id, c, false);
  out += " AND NOT ";
  ownerTestInto(out, w, c);
  append(out, " AND NOT EXISTS(SELECT 1 FROM document_links acl_b WHERE acl_b.document_id=", s.document,
         " AND acl_b.workspace_id IS NOT DISTINCT FROM ", w, " AND ");
  // Both read rules apply to the same acl_b row, so one place must admit seer and creator
  // together. If the seer reads only place A and the creator only place B, no row matches and the
  // condition still holds.
  readModeInto(out, seer, "", false, false, places);
  out += " AND ";
  readModeInto(out, c, "", false, false, places);
  out += "))";
  return out;
}

}  // namespace velkin::store
