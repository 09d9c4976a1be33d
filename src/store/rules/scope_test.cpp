/*
 * Compares what the scope constructors return with literal SQL, so a changed space or alias in a
 * generated expression fails here. Where a whole record is compared, the defaulted operator== also
 * demands that the fields left unnamed stay empty. The later tests cover pairs of constructors
 * that must agree, the tied flag, and the aliases that make a constructor panic.
 */
#include "store/rules/scope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panic_testing.h"

namespace velkin::store {
namespace {

TEST(Scopes, ConstructorsFillTheirFields) {
  scope project = projectScope("p");
  EXPECT_EQ(project.workspace, "p.workspace_id");
  EXPECT_EQ(project.project, "p.id");
  EXPECT_EQ(project.own, setting{});

  EXPECT_EQ(milestoneScope("s").project, "s.project_id");

  scope task = taskScope("t");
  EXPECT_EQ(task.project, "t.project_id");
  EXPECT_EQ(task.own, (setting{"task_id", "t.id", "t.private", "t.category_id"}));

  // A personal note has no project, whatever ids it carries. Otherwise the first non-null of its
  // own project, its task's project and its milestone's project counts: a shared note with only
  // task_id 7 takes the project_id of task 7.
  scope note = noteRowScope("n");
  EXPECT_EQ(note.note, "n");
  EXPECT_EQ(note.project,
            "CASE WHEN n.visibility='personal' THEN NULL ELSE COALESCE(n.project_id, (SELECT acl_t.project_id FROM "
            "tasks acl_t WHERE acl_t.id=n.task_id), (SELECT acl_s.project_id FROM project_milestones acl_s WHERE "
            "acl_s.id=n.milestone_id)) END");

  scope dependency = dependencyScope("dp");
  EXPECT_EQ(dependency, scope{.workspace = "dp.workspace_id"});

  // The expression is kept as given, spaces included.
  EXPECT_EQ(workspaceScope(" $2 "), scope{.workspace = " $2 "});

  EXPECT_EQ(routineScope("r").own, (setting{"routine_id", "r.id", "r.private", "r.category_id"}));
  EXPECT_EQ(goalScope("g").own, (setting{"goal_id", "g.id", "g.private", "g.category_id"}));
  EXPECT_EQ(categoryScope("c").own, (setting{"category_id", "c.id", "c.private", ""}));

  scope step = stepScope("s");
  EXPECT_EQ(step.item, (follow{"routines acl_e", "acl_e.id=s.routine_id AND acl_e.workspace_id=s.workspace_id",
                               "acl_e.workspace_id", {"routine_id", "acl_e.id", "acl_e.private", "acl_e.category_id"}}));
  // A verdict is joined by routine_task_id, so the FROM item has to pass through routine_tasks to
  // reach the routine, while the workspace is compared on the routine itself.
  EXPECT_EQ(verdictScope("v").item,
            (follow{"routine_tasks acl_u JOIN routines acl_e ON acl_e.id=acl_u.routine_id",
                    "acl_u.id=v.routine_task_id AND acl_e.workspace_id=v.workspace_id", "acl_e.workspace_id",
                    {"routine_id", "acl_e.id", "acl_e.private", "acl_e.category_id"}}));
  EXPECT_EQ(goalLinkScope("gl").item,
            (follow{"goals acl_f", "acl_f.id=gl.goal_id AND acl_f.workspace_id=gl.workspace_id", "acl_f.workspace_id",
                    {"goal_id", "acl_f.id", "acl_f.private", "acl_f.category_id"}}));

  scope document = documentScope("d");
  EXPECT_EQ(document.document, "d.id");
  EXPECT_EQ(document.creator, "d.created_by");
  EXPECT_EQ(document.own, (setting{"document_id", "d.id", "d.private", ""}));

  scope link = documentLinkScope("l");
  EXPECT_EQ(link.place, "l");
  EXPECT_EQ(link.project, "COALESCE(l.project_id, (SELECT acl_t.project_id FROM tasks acl_t WHERE acl_t.id=l.task_id))");

  EXPECT_EQ(templateScope("pt"), (scope{.workspace = "pt.workspace_id", .template_ = "pt"}));
  EXPECT_EQ(categoryLabelled("c"), "(c.archived_at IS NULL OR c.private)");
}

// Equality covers all fields of the record, so a field filled by one constructor of a pair and not
// by the other breaks this test.
TEST(Scopes, AliasesOfTheSameKindGiveEqualRecords) {
  EXPECT_EQ(taskActivityScope("t"), taskScope("t"));
  EXPECT_EQ(documentRowScope("d"), documentScope("d"));
  EXPECT_EQ(pauseScope("pa"), stepScope("pa"));
}

TEST(Scopes, OnlyThePlaceConstructorTiesItsProject) {
  const std::vector<ScopeConstructor> all = {projectScope, milestoneScope, taskScope,        taskActivityScope,
                                             noteRowScope, dependencyScope, routineScope,    stepScope,
                                             pauseScope,   verdictScope,   goalScope,        goalLinkScope,
                                             documentScope, documentRowScope, categoryScope, templateScope};
  // The alias a passes the guards of all these constructors, so one alias serves the whole table.
  for (ScopeConstructor make : all) EXPECT_FALSE(make("a").tied);
  EXPECT_TRUE(documentLinkScope("a").tied);
}

TEST(Scopes, ConstructorsRefuseBadAliases) {
  const std::string aliasText = "core: a scope needs the alias of its row, and not one that starts acl_: ";
  using testing::panicOf;
  EXPECT_EQ(panicOf([] { taskScope("acl_t"); }), aliasText + "acl_t");
  EXPECT_EQ(panicOf([] { projectScope("t.x"); }), aliasText + "t.x");
  // An empty alias is refused as well; the message then ends right after the colon and its space.
  EXPECT_EQ(panicOf([] { categoryLabelled(""); }), aliasText);
  EXPECT_EQ(panicOf([] { workspaceScope("acl_w.id"); }),
            "core: a scope needs an expression of its row, and not one that names an acl_ alias: acl_w.id");
  // The creator expression of a document names its alias: m and w are the membership aliases.
  const std::string actorText =
      "core: an actor expression is a placeholder or a column of the row, and never names the aliases m, w or acl_: ";
  EXPECT_EQ(panicOf([] { documentScope("m"); }), actorText + "m.created_by");
  // The alias is compared without regard to case, because unquoted SQL names fold: W would bind to
  // the same name as w.
  EXPECT_EQ(panicOf([] { documentScope("W"); }), actorText + "W.created_by");
  // The name is matched whole, so am passes although it ends in m. The empty text stands for no
  // panic.
  EXPECT_EQ(panicOf([] { documentScope("am"); }), "");
}

}  // namespace
}  // namespace velkin::store
