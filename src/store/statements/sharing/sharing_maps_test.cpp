// Every entry of the sharing maps on rows: a table over each map's keys, on the sharing fixture and
// its private items of every kind (sharing_items_fixture.sql). Each case runs on the fixture as it
// is; the deletions are rolled back after each.
#include <gtest/gtest.h>

#include "sharing_testing.h"
#include "store/statements/sharing/sharing_access.h"
#include "store/statements/sharing/sharing_grants.h"
#include "store/statements/sharing/sharing_privacy.h"
#include "store/statements/sharing/sharing_ties.h"

namespace velkin::store {
namespace {

using RowSet = std::set<std::string>;

// "{P1,P2}" is a text array of those rows (a word that names no row stays as it is), any other
// text the id of the row it names.
std::string param(const std::string& p) {
  // The empty check must come before front(), which is undefined on an empty string. A plain word
  // such as owner takes this way out and becomes a single id.
  if (p.empty() || p.front() != '{') return testing::sharingId(p);
  std::vector<std::string> names;
  std::string word;
  // Taking size minus two characters from position one strips both braces, so the closing one must
  // be there: "{P1,P3}" has seven characters and leaves the five of "P1,P3". "{}" leaves nothing
  // and gives an empty array.
  for (char c : p.substr(1, p.size() - 2)) {
    // A comma ends a word even when the word is empty, and blanks are kept as part of it, so the
    // lists in the table are written without spaces.
    if (c == ',') {
      names.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no comma behind it and is added here. For "{W,W,W}" the loop adds two and
  // this line the third; repeats are kept, because arrays read in step need one element per
  // position.
  if (!word.empty()) names.push_back(word);
  return testing::sharingArray(names);
}

// One run of one statement. The statement is found by map and key, its parameters are turned into
// ids and arrays by param, and the whole result is compared with the expected rows, so an extra
// row fails as surely as a missing one. An empty set is a real expectation: the member sees
// neither P1 nor P3, so listWhoSees must return nothing for them.
struct Case {
  // The address identifies the map: EveryKeyHasACase compares it and mapNames is looked up by it.
  // Holding an address and not a copy also lets this table be set up before the map is filled,
  // since the contents are read only while a test runs.
  const StatementMap* map;
  // The item kind under which the map holds the statement. Not all maps have the same kinds:
  // template occurs for listInvolvedAccess and deleteRedundantGrants, category for listGrants
  // among others.
  std::string key;
  // Values for $1, $2 and so on, in that order. The acting account's place differs by statement:
  // first for listWhoSees, second for listTiedReaders. Arrays in step pair by position, so
  // "{P1,P1,P3,P3}" with "{lister,member,reader,viewer}" asks about P1 and lister, P1 and member,
  // P3 and reader, P3 and viewer.
  std::vector<std::string> params;
  // Each string is a row with its columns parted by a space, booleans as t or f. An empty column
  // leaves two spaces together: "TA viewer  viewer t" is item, account, empty level, display name
  // and member flag. Being a set, it checks neither order nor repeated rows.
  RowSet rows;
};

// Items: projects P1 (in the private category) and P3 (restricted); tasks TA (open), TQ (private)
// and TC (in the private category); routines RP (private, in the private category) and RT1 (open);
// goals GP (private) and G2 (open); documents DQ (private), DR and D1; categories CP and CO.
const Case cases[] = {
    {&listInvolvedAccess, "template", {"{PT}"}, {"PT admin write"}},
    {&listInvolvedAccess, "project", {"{P1,P3}"}, {"P1 lister write", "P1 reader read"}},
    {&listInvolvedAccess, "routine", {"{RP,RT1}"}, {"RP lister write", "RT1 reader write"}},
    {&listInvolvedAccess, "goal", {"{GP,G2}"}, {"G2 lister write", "G2 reader write"}},
    {&listInvolvedAccess, "task", {"{TA,TQ,TC}"}, {"TA member write"}},
    {&listInvolvedAccess, "document", {"{DQ,DR,D1}"}, {"D1 reader read", "DR reader write"}},
    {&listFailingGrants,
     "project",
     {"{P1,P1,P3,P3}", "{lister,member,reader,viewer}", "{read,write,read,write}"},
     {"P1 member", "P3 viewer"}},
    {&listFailingGrants,
     "routine",
     {"{RP,RP,RP,RT1}", "{reader,removed,admin,viewer}", "{read,read,write,read}"},
     {"RP admin", "RP removed"}},
    {&listFailingGrants,
     "goal",
     {"{GP,GP,G2}", "{viewer,member,outsider}", "{write,read,read}"},
     {"G2 outsider", "GP member"}},
    {&deleteRedundantGrants, "template", {"{PT}"}, {"PT member read"}},
    {&deleteRedundantGrants, "project", {"{P1,P3}", "owner"}, {"P1 reader read"}},
    {&deleteRedundantGrants, "routine", {"{RP,RT1}", "owner"}, {"RT1 member read"}},
    {&deleteRedundantGrants, "goal", {"{GP,G2}", "owner"}, {"G2 member read"}},
    {&deleteRedundantGrants, "task", {"{TA,TQ,TC}", "owner"}, {"TA reader read"}},
    {&deleteRedundantGrants, "document", {"{DQ,DR,D1}", "owner"}, {"DR member read"}},
    {&listGrants,
     "task",
     {"{TA,TQ,TC}", "{W,W,W}"},
     {"TA reader read reader t", "TC lister write lister t", "TQ reader write reader t"}},
    {&listGrants,
     "project",
     {"{P1,P3}", "{W,W}"},
     {"P1 lister write lister t", "P1 reader read reader t", "P3 admin write admin t", "P3 reader read reader t"}},
    {&listGrants,
     "routine",
     {"{RP,RT1}", "{W,W}"},
     {"RP lister write lister t", "RP reader read reader t", "RP removed read removed f", "RT1 member read member t",
      "RT1 viewer read viewer t"}},
    {&listGrants,
     "goal",
     {"{GP,G2}", "{W,W}"},
     {"G2 member read member t", "GP reader read reader t", "GP viewer write viewer t"}},
    {&listGrants, "document", {"{DQ,DR,D1}", "{W,W,W}"}, {"DQ lister read lister t", "DR member read member t"}},
    {&listGrants,
     "category",
     {"{CP,CO}", "{W,W}"},
     {"CO reader write reader t", "CO viewer write viewer t", "CP lister read lister t", "CP reader read reader t",
      "CP viewer read viewer t"}},
    {&listImplicitReaders,
     "task",
     {"owner", "{TA,TQ,TC}"},
     {"TA viewer  viewer t", "TC member  member t", "TQ admin  admin t"}},
    {&listImplicitReaders, "project", {"owner", "{P1,P3}"}, {"P1 admin  admin t"}},
    {&listImplicitReaders, "routine", {"owner", "{RP,RT1}"}, {"RP member  member t"}},
    {&listImplicitReaders, "goal", {"owner", "{GP,G2}"}, {"GP admin  admin t"}},
    {&listImplicitReaders, "document", {"owner", "{DQ,DR,D1}"}, {"DQ member  member t"}},
    {&listWhoSees,
     "task",
     {"member", "{TA,TQ,TC}"},
     {"TA admin admin", "TA lister lister", "TA member member", "TA owner owner", "TA reader reader"}},
    {&listWhoSees, "project", {"member", "{P1,P3}"}, {}},
    {&listWhoSees,
     "routine",
     {"member", "{RP,RT1}"},
     {"RT1 admin admin", "RT1 lister lister", "RT1 member member", "RT1 owner owner", "RT1 reader reader",
      "RT1 viewer viewer"}},
    {&listWhoSees,
     "goal",
     {"member", "{GP,G2}"},
     {"G2 admin admin", "G2 lister lister", "G2 member member", "G2 owner owner", "G2 reader reader"}},
    {&listWhoSees,
     "document",
     {"member", "{DQ,DR,D1}"},
     {"DR admin admin", "DR lister lister", "DR member member", "DR owner owner", "DR reader reader",
      "DR viewer viewer"}},
    {&listWhoSees,
     "category",
     {"member", "{CP,CO}"},
     {"CO admin admin", "CO lister lister", "CO member member", "CO owner owner", "CO reader reader",
      "CO viewer viewer"}},
    {&filterReadingPairs, "project", {"{P1,P1,P3,P3}", "{lister,member,reader,viewer}"}, {"P1 lister", "P3 reader"}},
    {&filterReadingPairs, "task", {"{TQ,TQ,TQ,TC}", "{reader,viewer,owner,member}"}, {"TQ owner", "TQ reader"}},
    {&filterReadingPairs, "routine", {"{RP,RP,RP,RT1}", "{reader,removed,admin,viewer}"}, {"RP reader", "RT1 viewer"}},
    {&filterReadingPairs, "goal", {"{GP,GP,G2}", "{viewer,member,outsider}"}, {"GP viewer"}},
    {&filterReadingPairs, "category", {"{CP,CP,CO}", "{member,lister,member}"}, {"CO member", "CP lister"}},
    {&listAssigneePairs, "project", {"{P1,P3}"}, {"P1 lister", "P1 member"}},
    {&listAssigneePairs, "routine", {"{RP,RT1}"}, {"RP admin", "RP lister", "RP reader"}},
    {&listAssigneePairs, "task", {"{TA,TQ,TC}"}, {"TA member", "TA viewer"}},
    {&listDocumentCreatorPairs, "project", {"{P1,P3}"}, {"P1 reader", "P3 owner"}},
    {&listDocumentCreatorPairs, "routine", {"{RP,RT1}"}, {"RP member", "RT1 reader"}},
    {&listDocumentCreatorPairs, "goal", {"{GP,G2}"}, {"G2 lister", "G2 reader", "GP member"}},
    {&listDocumentCreatorPairs, "task", {"{TA,TQ,TC}"}, {"TA viewer"}},
    {&listDocumentCreatorPairs, "category", {"{CP,CO}"}, {"CO owner", "CP owner", "CP reader"}},
    {&countCreatedInside,
     "project",
     {"owner", "{P1,P3}", "{owner,admin,member,viewer,lister,reader}"},
     {"P1 admin 1", "P1 reader 1", "P3 owner 1"}},
    {&countCreatedInside,
     "routine",
     {"owner", "{RP,RT1}", "{owner,admin,member,viewer,lister,reader}"},
     {"RP lister 1", "RP member 1", "RT1 reader 1"}},
    {&countCreatedInside,
     "goal",
     {"owner", "{GP,G2}", "{owner,admin,member,viewer,lister,reader}"},
     {"G2 lister 1", "G2 reader 2", "GP member 1"}},
    {&countCreatedInside,
     "task",
     {"owner", "{TA,TQ,TC}", "{owner,admin,member,viewer,lister,reader}"},
     {"TA viewer 1"}},
    {&countCreatedInside,
     "category",
     {"owner", "{CP,CO}", "{owner,admin,member,viewer,lister,reader}"},
     {"CO owner 6", "CO reader 1", "CP admin 1", "CP member 1", "CP owner 3", "CP reader 4"}},
    {&listLinkedDocuments, "project", {"lister", "{P1,P3}"}, {"P1 D1 f reader's on filed private f"}},
    {&listLinkedDocuments,
     "routine",
     {"lister", "{RP,RT1}"},
     {"RP DQ t member's private f", "RT1 DR f reader's on three f"}},
    {&listLinkedDocuments,
     "goal",
     {"lister", "{GP,G2}"},
     {"G2 DG1 f reader's on open goal f", "G2 DG2 f lister's on open goal t", "G2 DR f reader's on three f",
      "GP DQ t member's private f"}},
    {&listLinkedDocuments, "task", {"lister", "{TA,TQ,TC}"}, {"TA DV f viewer's on open task f"}},
    {&listOtherPlaceReaders, "project", {"lister", "{P1,P3}"}, {}},
    {&listOtherPlaceReaders,
     "routine",
     {"lister", "{RP,RT1}"},
     {"RT1 DR reader's on three admin", "RT1 DR reader's on three deleted", "RT1 DR reader's on three lister",
      "RT1 DR reader's on three member", "RT1 DR reader's on three owner", "RT1 DR reader's on three reader",
      "RT1 DR reader's on three viewer"}},
    {&listOtherPlaceReaders,
     "goal",
     {"lister", "{GP,G2}"},
     {"G2 DR reader's on three admin", "G2 DR reader's on three deleted", "G2 DR reader's on three lister",
      "G2 DR reader's on three member", "G2 DR reader's on three owner", "G2 DR reader's on three reader",
      "G2 DR reader's on three viewer"}},
    {&listOtherPlaceReaders, "task", {"lister", "{TA,TQ,TC}"}, {}},
    {&listOtherPlaceReaders,
     "category",
     {"lister", "{CP,CO}"},
     {"CO DC on both categories lister", "CO DC on both categories owner", "CO DC on both categories reader",
      "CO DC on both categories viewer", "CP DC on both categories admin", "CP DC on both categories deleted",
      "CP DC on both categories lister", "CP DC on both categories member", "CP DC on both categories owner",
      "CP DC on both categories reader", "CP DC on both categories viewer", "CP DR reader's on three admin",
      "CP DR reader's on three deleted", "CP DR reader's on three lister", "CP DR reader's on three member",
      "CP DR reader's on three owner", "CP DR reader's on three reader", "CP DR reader's on three viewer"}},
    {&listPrivateCategories, "project", {"lister", "{P1,P3}"}, {"P1 CP t"}},
    {&listPrivateCategories, "routine", {"lister", "{RP,RT1}"}, {"RP CP t"}},
    {&listPrivateCategories, "goal", {"lister", "{GP,G2}"}, {}},
    {&listPrivateCategories, "task", {"lister", "{TA,TQ,TC}"}, {"TC CP t"}},
    {&listPrivacyFacts, "project", {"lister", "{P1,P3}"}, {"P1 CP CP owner f t f"}},
    {&listPrivacyFacts, "routine", {"lister", "{RP,RT1}"}, {"RP CP  member f t f", "RT1   owner f f f"}},
    {&listPrivacyFacts, "goal", {"lister", "{GP,G2}"}, {"G2   owner f f f"}},
    {&listPrivacyFacts, "task", {"lister", "{TA,TQ,TC}"}, {"TA   owner f f f", "TC CP CP member f t f"}},
    {&listTiedReaders, "project", {"{P1,P3}", "owner"}, {"P1 lister", "P1 reader"}},
    {&listTiedReaders, "routine", {"{RP,RT1}", "owner"}, {"RP lister"}},
    {&listTiedReaders, "goal", {"{GP,G2}", "owner"}, {"G2 lister", "G2 reader"}},
    {&listTiedReaders, "task", {"{TA,TQ,TC}", "owner"}, {"TA member"}},
    {&countNonReaders, "project", {"{P1,P1,P3,P3}", "{lister,member,reader,viewer}"}, {"P1 1", "P3 1"}},
    {&countNonReaders, "routine", {"{RP,RP,RP,RT1}", "{reader,removed,admin,viewer}"}, {"RP 2"}},
    {&countNonReaders, "goal", {"{GP,GP,G2}", "{viewer,member,outsider}"}, {"G2 1", "GP 1"}},
    {&countNonReaders, "task", {"{TQ,TQ,TQ,TC}", "{reader,viewer,owner,member}"}, {"TC 1", "TQ 1"}},
};

// The maps whose keys must be covered, with the names shown on failure. A new map belongs both
// here and in the cases: without an entry here its keys are not checked, and a case that uses it
// makes the lookup in EveryKeyOnRows throw. The order of entries follows addresses and has no
// meaning, as each map is checked by itself.
const std::map<const StatementMap*, std::string> mapNames = {
    {&listInvolvedAccess, "listInvolvedAccess"},
    {&listFailingGrants, "listFailingGrants"},
    {&deleteRedundantGrants, "deleteRedundantGrants"},
    {&listGrants, "listGrants"},
    {&listImplicitReaders, "listImplicitReaders"},
    {&listWhoSees, "listWhoSees"},
    {&filterReadingPairs, "filterReadingPairs"},
    {&listAssigneePairs, "listAssigneePairs"},
    {&listDocumentCreatorPairs, "listDocumentCreatorPairs"},
    {&countCreatedInside, "countCreatedInside"},
    {&listLinkedDocuments, "listLinkedDocuments"},
    {&listOtherPlaceReaders, "listOtherPlaceReaders"},
    {&listPrivateCategories, "listPrivateCategories"},
    {&listPrivacyFacts, "listPrivacyFacts"},
    {&listTiedReaders, "listTiedReaders"},
    {&countNonReaders, "countNonReaders"},
};

// Keeps the table and the maps in step from both sides. A kind added to a statement without a case
// fails, and so does a case whose kind the map does not hold. A map that is still empty fails as
// well, because each map named above has cases.
TEST(SharingMaps, EveryKeyHasACase) {
  for (const auto& [map, name] : mapNames) {
    // Sets, so two cases for the same kind count once and the comparison does not depend on the
    // order of the table.
    std::set<std::string> keys, covered;
    for (const auto& [key, text] : *map) keys.insert(key);
    for (const Case& c : cases)
      if (c.map == map) covered.insert(c.key);
    // EXPECT and not ASSERT, so one uncovered map does not hide the next; the printed name tells
    // which map it was.
    EXPECT_EQ(covered, keys) << name;
  }
}

// One fixture serves the whole table, which saves loading the rows for each case but makes undoing
// each case's changes necessary.
TEST(SharingMaps, EveryKeyOnRows) {
  testing::SharingFixture f;
  // Loaded before the first savepoint, so that the rollbacks below leave these rows in place.
  f.db.runFile("sharing_items_fixture.sql");
  for (const Case& c : cases) {
    // Adds the map's name and kind to a failure message, since the failing line is the same for
    // all cases.
    SCOPED_TRACE(mapNames.at(c.map) + " " + c.key);
    std::vector<std::string> params;
    for (const std::string& p : c.params) params.push_back(param(p));
    // PostgreSQL accepts a savepoint only within an open transaction, so the fixture's connection
    // must be in one here. Using the same name again is allowed; the newest savepoint of that name
    // is the one rolled back to.
    f.db.run("SAVEPOINT each");
    // at() throws when the map lacks the kind, which ends the test at that case. A mere difference
    // in rows is recorded and the loop goes on to the rollback.
    EXPECT_EQ(f.rows(c.map->at(c.key), params), c.rows);
    // The deleteRedundantGrants cases remove rows and return them. Their project case deletes the
    // reader's read entry on P1, which the later listGrants case for projects expects to find, so
    // without this step the outcome would depend on the order of the table.
    f.db.run("ROLLBACK TO SAVEPOINT each");
  }
}

// The private items filed in the categories, and per category and account the items whose list
// holds the account, each only as far as the actor reads.
TEST(SharingMaps, FiledItemsAndCategoryGrants) {
  // These two statements are plain strings without kinds, so they stand outside the table and its
  // coverage check. Nothing here changes rows, and no savepoint is needed.
  testing::SharingFixture f;
  f.db.runFile("sharing_items_fixture.sql");
  const std::string categories = param("{CP,CO}");
  // An item is listed for its own private or restricted mark. P1 and TC lie in the private
  // category CP but carry no such mark, and so they are absent from the owner's rows.
  EXPECT_EQ(f.rows(listPrivateFiledItems, {testing::sharingId("owner"), categories}),
            (RowSet{"CO project P5 restricted filed open", "CP routine RP private routine",
                    "CO task T3 private in open category", "CO document DP private on open category"}));
  // The member created RP, yet gets no row for it: having created an item does not by itself let a
  // person read it.
  EXPECT_EQ(f.rows(listPrivateFiledItems, {testing::sharingId("member"), categories}), RowSet{});
  // The columns are category, account, number of items and whether one of the entries is write.
  // "CP lister 2 t" agrees with the lister's write entries on P1 and TC in the listGrants cases.
  EXPECT_EQ(
      f.rows(countCategoryGrants, {testing::sharingId("owner"), categories}),
      (RowSet{"CP member 1 f", "CP viewer 1 t", "CP lister 2 t", "CP reader 1 f", "CO member 1 f", "CO viewer 1 f"}));
  // The same categories counted by someone who reads less. P1 and TC are closed to the member, so
  // the lister's row goes away entirely and does not show a zero.
  EXPECT_EQ(f.rows(countCategoryGrants, {testing::sharingId("member"), categories}),
            (RowSet{"CP member 1 f", "CO member 1 f", "CO viewer 1 f"}));
}

}  // namespace
}  // namespace velkin::store
