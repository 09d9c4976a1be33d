// The shapes and refusals of the access rules' texts (what they admit is shown on PostgreSQL).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/panic/panic.h"
#include "panic_testing.h"
#include "store/rules/document_reach.h"
#include "store/rules/filing.h"
#include "store/rules/link_keys.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/rules/restriction.h"
#include "store/rules/rosters.h"
#include "store/rules/write_rules.h"

namespace velkin::store {
namespace {

using testing::panicOf;

// The tests compare whole messages with these constants, so a change of wording in a rule has to
// be made here too.
const std::string zero = "core: the zero scope is not a scope";
const std::string noteSeer = "core: a note has no term as a caller sees it";
const std::string fastPath = "core: the fast path of write mode is for the items that take assignees";
const std::string labels = "core: the labels of a document are rendered on a document's scope";
const std::string filing = "core: where work is filed is rendered on a project, a stage, a task, a routine or a goal";
const std::string link = "core: a link joins a task or a project";
const std::string documentRows =
    "core: a document's scope has no project_access and no creator_reads of a project's row: render documentAccess "
    "and documentCreatorReads";
const std::string category =
    "core: a category has a read mode only; who changes a category is decided by its management rules, not by write "
    "mode";
const std::string actorText =
    "core: an actor expression is a placeholder or a column of the row, and never names the aliases m, w or acl_: ";
// Also a prefix, completed by the refused workspace expression.
const std::string expressionText =
    "core: a scope needs an expression of its row, and not one that names an acl_ alias: ";

// Runs each bad call and compares the panic with the full expected text. Where a call has two
// faults, the text shows which check comes first: visibleTo with m.x on a zero scope reports the
// scope, while visibleToSeenBy with a bad seer on the same scope reports the seer.
TEST(AccessRules, PanicTexts) {
  // A scope with a document but no workspace still counts as zero: the workspace is what makes a
  // scope usable.
  scope zeroDocument;
  zeroDocument.document = "d.id";
  scope noWorkspace;
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string text;
  };
  // The lambdas that capture do so by reference, so they must run while the two scopes above are
  // alive, as they do in the loop below. Cases whose scope is valid build it inside the call.
  const std::vector<Case> cases = {
      {"readMode zero", [&] { visibleTo("m.x", noWorkspace); }, zero},
      {"readMode zero document", [&] { visibleTo("$1", zeroDocument); }, zero},
      {"visibleInArchive zero", [&] { visibleInArchive("m.x", noWorkspace); }, zero},
      {"seer checked first", [&] { visibleToSeenBy("$1", "m.account_id", noWorkspace); }, actorText + "m.account_id"},
      {"actor", [] { visibleTo("w.id", taskScope("t")); }, actorText + "w.id"},
      {"note seen by", [] { visibleToSeenBy("$1", "$2", noteRowScope("n")); }, noteSeer},
      {"note written seen by", [] { writableBySeenByOffList("$1", "$2", noteRowScope("n")); }, noteSeer},
      {"template in archive", [] { visibleInArchive("$1", templateScope("pt")); },
       "core: no template is read in an archived workspace"},
      {"writeMode zero", [&] { writableBy("$1", noWorkspace); }, zero},
      {"writeMode category", [] { writableBy("$1", categoryScope("c")); }, category},
      {"writableOpenly zero", [&] { writableOpenly("$1", noWorkspace); }, zero},
      {"writableOpenly document", [] { writableOpenly("$1", documentScope("d")); }, fastPath},
      {"writableOpenly link", [] { writableOpenly("$1", documentLinkScope("l")); }, fastPath},
      {"writableOpenly note", [] { writableOpenly("$1", noteRowScope("n")); }, fastPath},
      {"writableOpenly template", [] { writableOpenly("$1", templateScope("pt")); }, fastPath},
      {"writableOpenly category", [] { writableOpenly("$1", categoryScope("c")); }, fastPath},
      {"writableOpenly workspace", [] { writableOpenly("$1", workspaceScope("$2")); }, fastPath},
      {"documentHolder zero", [&] { documentHolder("$1", noWorkspace); }, zero},
      {"documentHolder task", [] { documentHolder("$1", taskScope("t")); }, labels},
      {"documentAccess task", [] { documentAccess("$1", taskScope("t")); }, labels},
      {"documentCreatorReads task", [] { documentCreatorReads("$1", taskScope("t")); }, labels},
      {"linkKey document", [] { linkKey(documentScope("d")); }, link},
      {"linkKey note", [] { linkKey(noteRowScope("n")); }, link},
      {"linkKey place", [] { linkKey(documentLinkScope("l")); }, link},
      {"linkKey routine", [] { linkKey(routineScope("r")); }, link},
      {"linkKey workspace", [] { linkKey(workspaceScope("$2")); }, link},
      {"filedIn document", [] { filedIn(documentScope("d")); }, filing},
      {"filedIn step", [] { filedIn(stepScope("s")); }, filing},
      {"filedIn category", [] { filedIn(categoryScope("c")); }, filing},
      {"filedIn zero", [&] { filedIn(noWorkspace); }, zero},
      {"heldPrivately category", [] { heldPrivately(categoryScope("c")); }, filing},
      {"documentCategories task", [] { documentCategories(taskScope("t")); }, labels},
      {"documentFiledIn project", [] { documentFiledIn(projectScope("p")); }, labels},
      {"documentWriterBlindSeenBy task", [] { documentWriterBlindSeenBy("$2", taskScope("t")); }, labels},
      {"projectAccess document", [] { projectAccess("$1", documentScope("d")); }, documentRows},
      {"creatorReads document", [] { creatorReads("$2", "$1", documentScope("d")); }, documentRows},
      {"insideRestriction zero", [&] { insideRestriction(noWorkspace); }, zero},
      {"ownFormerRows zero", [&] { ownFormerRows("true", "$1", noWorkspace); }, zero},
      {"rosterShows member", [] { rosterShows("m.account_id", "x.workspace_id", "$1"); }, actorText + "m.account_id"},
      {"rosterShows workspace", [] { rosterShows("x.account_id", "acl_m.workspace_id", "$1"); },
       expressionText + "acl_m.workspace_id"},
      {"privateCategorySeenBy seer", [] { privateCategorySeenBy("w.id", taskScope("t")); }, actorText + "w.id"},
  };
  // what names the case in the output, since many cases share one text.
  for (const Case& c : cases) EXPECT_EQ(panicOf(c.call), c.text) << c.what;
}

// The bare-workspace write test pastes the workspace expression, so a hand-made scope naming an acl_
// alias is refused there too.
TEST(AccessRules, TheBareWorkspaceWriteTestChecksItsExpression) {
  // Only the workspace is set, so this scope passes the zero check and is refused for its
  // expression alone.
  scope s;
  s.workspace = "acl_m.workspace_id";
  EXPECT_EQ(panicOf([&] { writableBy("$1", s); }), expressionText + "acl_m.workspace_id");
}

// Compares whole texts where they are short and looks for telling pieces where they are long. A
// change of spacing or alias in the first group fails here even if PostgreSQL would read it the
// same way.
TEST(AccessRules, ReadTextShapes) {
  // The argument order differs: visibleTo takes the actor first, memberOf the workspace.
  EXPECT_EQ(visibleTo("$1", workspaceScope("$2")), memberOf("$2", "$1"));
  EXPECT_EQ(memberOf("$2", "$1"),
            "$2 IN (SELECT m.workspace_id FROM memberships m JOIN workspaces w ON w.id=m.workspace_id WHERE "
            "m.account_id=$1 AND m.removed_at IS NULL AND w.archived_at IS NULL)");
  // The archive form has the same joins but turns the test on archived_at round, so a workspace is
  // found by one of the two forms and never by both.
  EXPECT_EQ(visibleInArchive("$1", workspaceScope("$2")),
            "$2 IN (SELECT acl_m.workspace_id FROM memberships acl_m JOIN workspaces acl_w ON "
            "acl_w.id=acl_m.workspace_id WHERE acl_m.account_id=$1 AND acl_m.removed_at IS NULL AND acl_w.archived_at "
            "IS NOT NULL)");
  // Writing adds one condition to the reading text: the role must not be viewer.
  EXPECT_EQ(writableBy("$1", workspaceScope("$2")),
            "$2 IN (SELECT m.workspace_id FROM memberships m JOIN workspaces w ON w.id=m.workspace_id WHERE "
            "m.account_id=$1 AND m.removed_at IS NULL AND w.archived_at IS NULL AND m.role<>'viewer')");
  // Off list drops only the row's own entries.
  std::string task = visibleTo("$1", taskScope("t")), taskOff = visibleToOffList("$1", taskScope("t"));
  // The leading OR belongs to the piece: an entry on the task is one more way in, beside the
  // others.
  const std::string itemEntry = " OR EXISTS(SELECT 1 FROM item_access acl_i WHERE acl_i.task_id=t.id AND acl_i.account_id=$1)";
  EXPECT_NE(task.find(itemEntry), std::string::npos);
  EXPECT_EQ(taskOff.find("item_access acl_i"), std::string::npos);
  // The list of the project stays, because it is not the task's own. For a project scope, on the
  // next line, project_access is its own list and does go.
  EXPECT_NE(taskOff.find("project_access acl_g"), std::string::npos);
  EXPECT_EQ(visibleToOffList("$1", projectScope("p")).find("project_access"), std::string::npos);
  // A step has no entries of its own to drop, so both forms give the same text.
  EXPECT_EQ(visibleToOffList("$1", stepScope("s")), visibleTo("$1", stepScope("s")));
  // Named puts false where the viewer clause stands.
  std::string named = visibleToNamed("$1", taskScope("t"));
  // acl_v is the alias that viewerTest opens, so its absence shows that the viewer test is gone
  // and not merely switched off.
  EXPECT_EQ(named.find("acl_v"), std::string::npos);
  EXPECT_NE(named.find("AND NOT false)"), std::string::npos);
  // acl_q comes from seerTest; the seer must land there as $2, not the actor.
  EXPECT_NE(visibleToSeenBy("$1", "$2", taskScope("t")).find("acl_q.account_id=$2"), std::string::npos);
}

TEST(AccessRules, WriteTextShapes) {
  std::string project = writableBy("$1", projectScope("p"));
  // rfind with position 0 finds the text only at the very start, so this is a prefix test: the
  // membership is checked first, then the owner's role, and the rest follows after OR.
  EXPECT_EQ(project.rfind("EXISTS(SELECT 1 FROM memberships acl_m JOIN workspaces acl_w ON acl_w.id=acl_m.workspace_id "
                          "WHERE acl_m.workspace_id=p.workspace_id AND acl_m.account_id=$1 AND acl_m.removed_at IS NULL "
                          "AND acl_w.archived_at IS NULL AND (acl_m.role='owner' OR ",
                          0),
            0u);
  EXPECT_EQ(writableByOffList("$1", projectScope("p")).find("project_access"), std::string::npos);
  std::string taskOff = writableByOffList("$1", taskScope("t"));
  EXPECT_EQ(taskOff.find("item_access acl_i"), std::string::npos);
  EXPECT_NE(taskOff.find("project_access acl_g"), std::string::npos);
  // The arguments are read and not write, no seer, off-list, not named.
  std::string document = documentReach("$1", false, "", true, false, documentScope("d"));
  EXPECT_EQ(document.find("acl_i.document_id"), std::string::npos);
  // The three brackets close the first alternative before OR, so the private one stands beside it
  // and is not bound to its conditions.
  EXPECT_NE(document.find("))) OR (d.private AND "), std::string::npos);
  // The access level is decided by a CASE that asks the write rule first. It must be the very text
  // of writableBy, or the level shown and the right to write could part ways.
  EXPECT_EQ(documentAccess("$1", documentScope("d")).rfind("CASE WHEN " + writableBy("$1", documentScope("d")), 0), 0u);
}

TEST(AccessRules, FilingAndRestrictionTexts) {
  // A scope that has no restriction to be inside of gives the constant false, so callers can paste
  // the result without asking first.
  EXPECT_EQ(insideRestriction(routineScope("r")), "false");
  EXPECT_EQ(insideRestriction(workspaceScope("$2")), "false");
  // An empty SQL string and not an empty text: a select list needs an expression in this place.
  EXPECT_EQ(projectAccess("$1", routineScope("r")), "''");
  EXPECT_EQ(creatorReads("$2", "$1", goalScope("g")), "false");
  // Without own rows the own condition is dropped and the plain read rule is left.
  EXPECT_EQ(rowsFor(false, "t.created_by=$1", "$1", taskScope("t")), visibleTo("$1", taskScope("t")));
  // The brackets keep the OR together when a caller adds further conditions with AND.
  EXPECT_EQ(rowsFor(true, "t.created_by=$1", "$1", taskScope("t")),
            "(" + visibleTo("$1", taskScope("t")) + " OR t.created_by=$1)");
  // Both scopes use the alias s, so the texts may differ only in how the project is found. The 13
  // is the length of acl_p.id=s.id, the piece that is replaced; a milestone reaches its project
  // through s.project_id.
  EXPECT_EQ(linkKey(milestoneScope("s")), linkKey(projectScope("s")).replace(linkKey(projectScope("s")).find("acl_p.id=s.id"),
                                                                              13, "acl_p.id=s.project_id"));
}

}  // namespace
}  // namespace velkin::store
