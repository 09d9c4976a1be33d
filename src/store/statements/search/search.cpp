/*
 * Builds the SQL text of search once and turns a person's words into the arrays that text is run
 * with. buildSearchStatements composes the global strings and registers them; searchTerms runs for
 * each search, and its words, patterns and spaced forms are bound as $2, $4 and $5. Each row then
 * carries two bit masks, one for the title and one for the body, with bit i-1 set where term i
 * matches. Nothing here locks the strings, so the build has to finish before another thread reads
 * them.
 */
#include "store/statements/search/search.h"

#include "base/text/text.h"
#include "store/refusals/refusals.h"
#include "store/registry/registry.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

std::string searchColumns;
std::string searchWork;
std::string mentionTarget;
std::string listDocumentMentions;

namespace {

// The plain strpos comes first as the cheap test. A word standing between spaces is then settled
// without the pattern, which covers the ends of the text and punctuation. For "gamma", the text
// "gammas" passes strpos but neither of the other two, so it is no match.
std::string termMatch(std::string_view x) {
  return cat("strpos(", x, ",u.w)>0 AND (strpos(", x, ",' '||u.s||' ')>0 OR ", x, " ~ u.p)");
}

// The fields are spliced into the SQL as they are, so they must stay fixed fragments. The alias
// has to agree with the one written in table, title, lowerTitle and lowerBody.
struct searchedKind {
  std::string_view kind;
  std::string_view table;  // with its alias
  ScopeConstructor scope;
  std::string_view alias;
  std::string_view title;
  std::string_view lowerTitle;
  std::string_view lowerBody;
  std::string_view at;
};

const searchedKind searchedKinds[] = {
    {"project", "projects p", projectScope, "p", "p.name", "lower(p.name)", "lower(COALESCE(p.description,''))",
     "created_at"},
    {"document", "documents d", documentScope, "d", "d.title", "lower(d.title)", "lower(d.content)", "updated_at"},
    {"task", "tasks t", taskScope, "t", "t.title", "lower(t.title)", "lower(t.note)", "created_at"},
    {"goal", "goals g", goalScope, "g", "g.title", "lower(g.title)", "lower(COALESCE(g.description,''))", "created_at"},
    {"routine", "routines r", routineScope, "r", "r.name", "lower(r.name)", "lower(COALESCE(r.description,''))",
     "created_at"},
};

void composeSearch() {
  // Ordinality starts at 1, so the third term gives 1<<2 = 4. With no matching term bit_or is NULL
  // and COALESCE makes it 0, which also covers a NULL text such as a task without a note. The
  // parenthesis opened here is closed where searchColumns is put together.
  constexpr std::string_view terms =
      " (SELECT COALESCE(bit_or(1<<(u.i::int-1)),0) FROM unnest($2::text[],$4::text[],$5::text[]) WITH ORDINALITY "
      "u(w,p,s,i) WHERE ";
  searchColumns = cat("c.id::text,c.workspace_id::text,c.title,c.at,\n", terms, termMatch("c.lt"), "),\n", terms,
                      termMatch("c.lb"), ")");
  for (const searchedKind& k : searchedKinds) {
    if (!searchWork.empty()) searchWork += "\nUNION ALL\n";
    const std::string_view a = k.alias;
    // The inner LIMIT applies to each kind separately and before the masks are computed, so only
    // the newest $3 readable rows of a kind are tested. Rows that match nothing still come back,
    // with both masks 0.
    searchWork += cat("SELECT '", k.kind, "'::text,", searchColumns, "\n FROM (SELECT ", a, ".id,", a, ".workspace_id,",
                      k.title, " AS title,", k.lowerTitle, " AS lt,", k.lowerBody, " AS lb,", a, ".", k.at,
                      " AS at FROM ", k.table, "\n  WHERE ", visibleTo("$1", k.scope(a)), " AND ", a,
                      ".archived_at IS NULL ORDER BY ", a, ".", k.at, " DESC,", a, ".id DESC LIMIT $3 OFFSET 0) c");
  }
}

void composeMentions() {
  // COALESCE takes the first hit: the stored document if it still has the mentioned title, else
  // the latest readable one with that title, else the stored one under its new title. If "Plan"
  // was renamed, a mention of it goes to another "Plan" where there is one, and otherwise stays
  // with the renamed document.
  mentionTarget = cat(
      "COALESCE(\n (SELECT h.id FROM documents h WHERE h.id=r.target_document_id AND h.archived_at IS NULL AND "
      "h.title_norm=r.target_title_norm AND ",
      visibleTo("$1", documentScope("h")),
      "),\n (SELECT c.id FROM documents c WHERE c.title_norm=r.target_title_norm AND c.archived_at IS NULL AND ",
      visibleTo("$1", documentScope("c")),
      " ORDER BY c.updated_at DESC,c.id DESC LIMIT 1),\n (SELECT n.id FROM documents n WHERE n.id=r.target_document_id "
      "AND n.archived_at IS NULL AND ",
      visibleTo("$1", documentScope("n")), "))");
  // The test on id or title only narrows the rows; the comparison with mentionTarget decides. $3
  // must be the normalized title of document $2, or mentions that reach it by title are lost.
  listDocumentMentions = cat(
      "SELECT j.id::text,j.entry_date::text,NOT j.agent_visible FROM journal_entries j\n WHERE j.account_id=$1 AND "
      "j.archived_at IS NULL AND j.id IN (SELECT r.journal_entry_id FROM journal_document_mentions r WHERE "
      "r.account_id=$1 AND (r.target_document_id=$2::uuid OR r.target_title_norm=$3) AND ",
      mentionTarget, "=$2::uuid)\n ORDER BY j.entry_date DESC,j.created_at DESC,j.id DESC LIMIT $4");
}

bool asciiWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A letter, a digit or any non-ASCII character: what a word boundary is put beside.
bool boundedBy(char c) { return asciiWordCharacter(c) || static_cast<unsigned char>(c) >= 0x80; }

// An invalid byte counts as one too.
bool holdsControl(std::string_view word) {
  for (size_t at = 0; at < word.size();) {
    text::Rune r = text::decodeRune(word, at);
    // The test is on code points, not bytes: the second byte of "À" is 0x80, yet the letter is
    // accepted.
    if (!r.valid || r.cp < 0x20 || (r.cp >= 0x7f && r.cp <= 0x9f)) return true;
    at += r.size;
  }
  return false;
}

// The word as a literal of the store's regular expressions: every ASCII character but a letter or
// digit behind a backslash; no other character is special there.
std::string literalPattern(std::string_view word) {
  std::string out;
  out.reserve(word.size() * 2 + 40);
  // front() and back() need a word that is not empty, which searchTerms has checked by now.
  if (boundedBy(word.front())) out += "(^|[^[:alnum:]_])";
  for (char c : word) {
    // Letters and digits must stay bare, since \d would mean any digit. Bytes from 0x80 up are
    // parts of longer characters, which a backslash would split.
    if (static_cast<unsigned char>(c) < 0x80 && !asciiWordCharacter(c)) out += '\\';
    out += c;
  }
  if (boundedBy(word.back())) out += "($|[^[:alnum:]_])";
  return out;
}

}  // namespace

searchTermsResult searchTerms(const std::vector<std::string>& words) {
  if (words.size() > maxSearchTerms)
    return {{}, invalid("a search takes at most %d words; %d were given", {maxSearchTerms, words.size()})};
  searchTermArrays t;
  for (const std::string& given : words) {
    if (given.empty()) return {{}, invalid("a search word is empty")};
    if (holdsControl(given)) return {{}, invalid("a search word holds a control character or an invalid byte: %q", {given})};
    if (text::runeCount(given) > maxSearchWordCharacters)
      return {{}, invalid("a search word is longer than %d characters", {maxSearchWordCharacters})};
    // Lowered before the pattern is made, because the columns it is matched against are already
    // lower-cased.
    std::string word = text::toLower(given);
    t.patterns.push_back(literalPattern(word));
    t.spaced.push_back(word);
    t.words.push_back(std::move(word));
  }
  return {std::move(t), nullptr};
}

void buildSearchStatements() {
  // composeSearch appends to searchWork, so a second run would double its branches.
  if (!searchColumns.empty()) return;
  composeSearch();
  composeMentions();
  // searchColumns reads from a row named c, which this clause supplies. It also brings in $1 and
  // $3, so that the parameters run from $1 to $5 without a gap.
  constexpr std::string_view candidate =
      "(SELECT id,workspace_id,title,lower(title) AS lt,lower(content) AS lb,updated_at AS at FROM documents WHERE "
      "created_by=$1 LIMIT $3) c";
  registerValue({"searchColumns", std::nullopt, ValueKind::selectList, searchColumns, cat("FROM ", candidate)});
  registerValue({"searchWork", std::nullopt, ValueKind::statement, searchWork, ""});
  registerValue({"mentionTarget", std::nullopt, ValueKind::expression, mentionTarget, "journal_document_mentions r"});
  registerValue({"listDocumentMentions", std::nullopt, ValueKind::statement, listDocumentMentions, ""});
}

}  // namespace velkin::store
