/*
 * Guesses from the SQL text of a statement what each numbered parameter stands for, then writes an
 * argument list that points at rows of the generated data. The guess is a vote: insert columns,
 * unnested arrays and the comparisons around each use of a parameter add points to a role, and the
 * role with the most wins. The patterns need upper-case keywords and lower-case names; they do not
 * parse SQL. Roles and types are matched by position, so both lists must be in parameter order.
 */
#include "parameters.h"

#include <cctype>
#include <map>
#include <regex>
#include <sstream>

namespace velkin::bench {

namespace {

// md5 of a kind letter and a number, as the data generator makes ids.
std::string uid(std::string_view kind, long n) {
  // The result is SQL text that the server evaluates: kind t and number 54 give md5('t' ||
  // 54)::uuid. The 32 hex digits of an md5 are a valid uuid, so the row can be named without
  // looking it up.
  return "md5('" + std::string(kind) + "' || " + std::to_string(n) + ")::uuid";
}

// Columns whose name alone settles the role, whatever table they are in. A column called id is not
// here, as its role depends on the table.
const std::map<std::string, Role>& columnRoles() {
  static const std::map<std::string, Role> roles = {
      {"account_id", Role::person},        {"created_by", Role::person},
      {"recipient_id", Role::person},      {"sender_id", Role::person},
      {"assignee_id", Role::person},       {"recorded_by", Role::person},
      {"note_by", Role::person},           {"changed_by", Role::person},
      {"member_id", Role::person},         {"supervisor_id", Role::person},
      {"handled_by", Role::person},        {"claimed_by", Role::person},
      {"removed_by", Role::person},        {"completed_by", Role::person},
      {"set_by", Role::person},            {"withdrawn_by", Role::person},
      {"archived_by", Role::person},       {"assigned_by", Role::person},
      {"agent_id", Role::person},          {"workspace_id", Role::workspace},
      {"target_workspace_id", Role::workspace}, {"task_id", Role::task},
      {"dependent_task_id", Role::task},   {"prerequisite_task_id", Role::task},
      {"source_task_id", Role::task},      {"project_id", Role::project},
      {"dependent_project_id", Role::project}, {"prerequisite_project_id", Role::project},
      {"from_project_id", Role::project},  {"milestone_id", Role::milestone},
      {"routine_id", Role::routine},       {"routine_task_id", Role::step},
      {"routine_step_id", Role::step},     {"goal_id", Role::goal},
      {"document_id", Role::document},     {"source_document_id", Role::document},
      {"target_document_id", Role::document}, {"category_id", Role::category},
      {"note_id", Role::note},             {"life_area_id", Role::lifeArea},
      {"family_id", Role::memory},         {"session_id", Role::session},
  };
  return roles;
}

const std::map<std::string, Role>& tableRoles() {
  static const std::map<std::string, Role> roles = {
      {"accounts", Role::person},       {"workspaces", Role::workspace},
      {"tasks", Role::task},            {"projects", Role::project},
      {"project_milestones", Role::milestone}, {"routines", Role::routine},
      {"routine_tasks", Role::step},    {"goals", Role::goal},
      {"documents", Role::document},    {"workspace_categories", Role::category},
      {"notes", Role::note},            {"life_areas", Role::lifeArea},
      {"memories", Role::memory},       {"work_sessions", Role::session},
      {"work_claims", Role::claim},     {"inbox_items", Role::inboxItem},
  };
  return roles;
}

Role roleOfColumn(const std::map<std::string, std::string>& aliases, const std::string& alias,
                  const std::string& column) {
  if (column == "id") {
    auto a = aliases.find(alias);
    if (a == aliases.end()) return Role::other;
    auto t = tableRoles().find(a->second);
    return t == tableRoles().end() ? Role::otherId : t->second;
  }
  auto c = columnRoles().find(column);
  return c == columnRoles().end() ? Role::other : c->second;
}

std::map<std::string, std::string> aliasTables(const std::string& text) {
  // Case matters here: a lower-case word after the table is taken as its alias, while WHERE or SET
  // in capitals is not.
  static const std::regex from(R"(\b(?:FROM|JOIN|UPDATE|INTO)\s+([a-z_]+)\s+(?:AS\s+)?([a-z_][a-z0-9_]*))");
  std::map<std::string, std::string> out;
  for (std::sregex_iterator i(text.begin(), text.end(), from), end; i != end; ++i) {
    // FROM tasks t records both t and tasks as names for tasks. emplace keeps the first entry, so
    // an alias used again in a later subquery still means the first table.
    out.emplace((*i)[2].str(), (*i)[1].str());
    out.emplace((*i)[1].str(), (*i)[1].str());
  }
  return out;
}

// The columns an INSERT ... (cols) VALUES (...) gives its parameters, by parameter number.
std::map<int, std::string> insertColumns(const std::string& text) {
  static const std::regex insert(R"(INSERT INTO ([a-z_]+)\s*(?:[a-z_]+\s*)?\(([^)]*)\)\s*VALUES\s*\(([^)]*)\))");
  // Accepts a value that is just a parameter, with casts if need be, such as $2::uuid. A parameter
  // inside a larger expression is left to the other sources of votes.
  static const std::regex bare(R"(^\s*\$(\d+)(?:::[a-z_\[\]]+)*\s*$)");
  std::map<int, std::string> out;
  for (std::sregex_iterator i(text.begin(), text.end(), insert), end; i != end; ++i) {
    auto split = [](const std::string& s) {
      std::vector<std::string> parts;
      std::string cur;
      for (char c : s) {
        if (c == ',') {
          parts.push_back(cur);
          cur.clear();
        } else {
          cur += c;
        }
      }
      parts.push_back(cur);
      return parts;
    };
    auto cols = split((*i)[2].str());
    auto vals = split((*i)[3].str());
    // Columns and values are paired by position up to the end of the shorter list: (title,
    // task_id) with ($1, $2::uuid) gives 1 title and 2 task_id.
    for (size_t k = 0; k < cols.size() && k < vals.size(); ++k) {
      std::smatch m;
      if (std::regex_match(vals[k], m, bare)) {
        std::string col = cols[k];
        // For a name of blanks only, the search returns npos and this erases it all; the next line
        // then adds 1 to npos, which wraps to 0, and erases nothing.
        col.erase(0, col.find_first_not_of(' '));
        col.erase(col.find_last_not_of(' ') + 1);
        // When a parameter fills several columns, the first one found is kept.
        out.emplace(std::stoi(m[1].str()), col);
      }
    }
  }
  return out;
}

// Parameters unnested into a row source: unnest($1::..., $2::...) AS f(a, b) gives $1 the role of what
// f.a is compared with.
std::map<int, std::vector<Role>> unnestRoles(const std::string& text, const std::map<std::string, std::string>& aliases) {
  static const std::regex unnest(R"(unnest\(([^()]*)\)\s*(?:AS\s+)?([a-z_]+)\s*\(([^)]*)\))");
  static const std::regex number(R"(\$(\d+))");
  std::map<int, std::vector<Role>> out;
  for (std::sregex_iterator i(text.begin(), text.end(), unnest), end; i != end; ++i) {
    std::string args = (*i)[1].str(), alias = (*i)[2].str(), cols = (*i)[3].str();
    std::vector<std::string> argParts, colParts;
    std::stringstream a(args), c(cols);
    for (std::string part; std::getline(a, part, ',');) argParts.push_back(part);
    for (std::string part; std::getline(c, part, ',');) {
      part.erase(0, part.find_first_not_of(' '));
      part.erase(part.find_last_not_of(' ') + 1);
      colParts.push_back(part);
    }
    for (size_t k = 0; k < argParts.size() && k < colParts.size(); ++k) {
      std::smatch m;
      // An argument without a parameter is skipped, but its position still counts, so the later
      // ones stay matched to their columns.
      if (!std::regex_search(argParts[k], m, number)) continue;
      int n = std::stoi(m[1].str());
      // The word boundary keeps f.a from matching the start of f.ab.
      std::string ref = alias + "\\." + colParts[k] + "\\b";
      std::regex before("([a-z_][a-z0-9_]*)\\.([a-z_][a-z0-9_]*)\\s*(?:=|<>)\\s*" + ref);
      std::regex after(ref + "(?:::[a-z]+)?\\s*(?:=|<>)\\s*([a-z_][a-z0-9_]*)\\.([a-z_][a-z0-9_]*)");
      // The comparison may be written either way round, as t.id = f.a or f.a = t.id. Each match
      // adds an entry, and each entry later counts as one vote.
      for (const std::regex* r : {&before, &after})
        for (std::sregex_iterator j(text.begin(), text.end(), *r), e; j != e; ++j) {
          Role role = roleOfColumn(aliases, (*j)[1].str(), (*j)[2].str());
          if (role != Role::other) out[n].push_back(role);
        }
    }
  }
  return out;
}

}  // namespace

// Returns exactly count roles, with $1 at index 0. A parameter that gathers no votes gets
// Role::other.
std::vector<Role> parameterRoles(std::string_view view, int count) {
  std::string text(view);
  auto aliases = aliasTables(text);
  auto inserted = insertColumns(text);
  auto unnested = unnestRoles(text, aliases);
  static const std::regex left(
      R"(([a-z_][a-z0-9_]*)(?:\.([a-z_][a-z0-9_]*))?\s*(?:=|<>|IS NOT DISTINCT FROM|IS DISTINCT FROM|IN)\s*(?:ANY\s*\(|NULLIF\s*\(|\()?\s*$)");
  static const std::regex right(
      R"(^(?:::[a-z_0-9\[\]]+)*\s*(?:=|<>|IS NOT DISTINCT FROM|IS DISTINCT FROM)\s*([a-z_][a-z0-9_]*)(?:\.([a-z_][a-z0-9_]*))?)");
  static const std::regex limit(R"(\bLIMIT\s*\(?\s*$)");
  static const std::regex offset(R"(\bOFFSET\s*\(?\s*$)");
  std::vector<Role> roles;
  for (int n = 1; n <= count; ++n) {
    std::map<Role, int> votes;
    std::string mark = "$" + std::to_string(n);
    auto ins = inserted.find(n);
    if (ins != inserted.end()) {
      Role r = roleOfColumn(aliases, "", ins->second);
      // An insert column weighs as much as three comparisons, because it names the parameter's
      // target directly. The empty alias means that a column called id yields no vote here.
      if (r != Role::other) votes[r] += 3;
    }
    for (Role r : unnested[n]) ++votes[r];
    // An id list read as text: a task list unless a comparison says otherwise.
    if (text.find(mark + "::text[]::uuid[]") != std::string::npos) ++votes[Role::otherId];
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
      size_t after = at + mark.size();
      // A search for $1 also finds the start of $10, so a match followed by a digit is another
      // parameter.
      if (after < text.size() && std::isdigit(static_cast<unsigned char>(text[after]))) continue;
      size_t from = at > 80 ? at - 80 : 0;
      // The patterns for this piece are anchored at its end, so only what stands directly before
      // the parameter counts; 80 characters bound the work for each use.
      std::string before = text.substr(from, at - from);
      std::string behind = text.substr(after, 80);
      std::smatch m;
      if (std::regex_search(before, m, limit)) {
        votes[Role::limit] += 2;
      } else if (std::regex_search(before, m, offset)) {
        votes[Role::offset] += 2;
      } else if (std::regex_search(before, m, left)) {
        // With a dot the groups are alias and column; without one the first group is the column
        // itself. In t.project_id = ANY($2 they are t and project_id, which is one vote for
        // project.
        Role r = m[2].matched ? roleOfColumn(aliases, m[1].str(), m[2].str()) : roleOfColumn(aliases, "", m[1].str());
        if (r != Role::other) ++votes[r];
      }
      // Checked apart from the text before, so one use of a parameter can add votes from both
      // sides.
      if (std::regex_search(behind, m, right)) {
        Role r = m[2].matched ? roleOfColumn(aliases, m[1].str(), m[2].str()) : roleOfColumn(aliases, "", m[1].str());
        if (r != Role::other) ++votes[r];
      }
    }
    Role best = Role::other;
    int most = 0;
    // The map runs in the order of the enum and only a higher count replaces the best, so a tie
    // goes to the role declared first. Three votes for task from an insert beat two comparisons
    // with a project.
    for (auto [r, v] : votes)
      if (v > most) {
        best = r;
        most = v;
      }
    roles.push_back(best);
  }
  return roles;
}

const std::vector<Persona>& personas() {
  static const std::vector<Persona> all = {{"member", 5}, {"viewer", 35}, {"outsider", 43}};
  return all;
}

bool takesActor(const std::vector<Role>& roles) {
  for (Role r : roles)
    if (r == Role::person) return true;
  return false;
}

namespace {

// A row of the generated data for the role, as a uuid expression; the persona's own where the row is a person's.
std::string idOf(Role role, int persona, bool firstPerson) {
  switch (role) {
    case Role::person: return uid("a", firstPerson ? persona : 6);
    case Role::workspace: return uid("w", 0);
    case Role::task: return uid("t", 54);
    case Role::project: return uid("p", 5);
    case Role::milestone: return uid("ms", 10);
    case Role::routine: return uid("r", 1);
    case Role::step: return uid("rt", 4);
    case Role::goal: return uid("g", 1);
    case Role::document: return uid("d", 1);
    case Role::category: return uid("c", 1);
    case Role::note: return uid("n", 1);
    case Role::lifeArea: return uid("la", persona * 10 + 1);
    case Role::memory: return uid("me", persona * 100 + 1);
    case Role::session: return uid("ws", 1);
    case Role::claim: return uid("wc", 1);
    case Role::inboxItem: return uid("ii", 1);
    default: return uid("t", 54);
  }
}

// Role::otherId counts as an id even though its table is not known; idOf gives it the default row.
bool isId(Role r) { return r != Role::limit && r != Role::offset && r != Role::other; }

}  // namespace

// Writes the arguments as one comma-separated string without parentheses. Persona 5 with the roles
// person, task, limit and the types uuid, uuid[], integer gives md5('a' || 5)::uuid,ARRAY[md5('t'
// || 54)::uuid],50.
std::string arguments(const std::vector<Role>& roles, const std::vector<std::string>& types, int persona,
                      bool nullTexts) {
  std::string out;
  bool personSeen = false;
  for (size_t i = 0; i < roles.size(); ++i) {
    Role r = roles[i];
    // A missing type is treated as text, so types may be shorter than roles.
    const std::string type = i < types.size() ? types[i] : "text";
    bool first = false;
    if (r == Role::person) {
      // Only the first person parameter is the persona, so a statement with two of them gets two
      // different accounts for persona 5.
      first = !personSeen;
      personSeen = true;
    }
    std::string v;
    if (type == "uuid") {
      // The type wins over the role: a uuid whose role is not an id still gets a real id, that of
      // a task.
      v = idOf(isId(r) ? r : Role::task, persona, first);
    } else if (type == "uuid[]") {
      v = "ARRAY[" + idOf(isId(r) ? r : Role::task, persona, first) + "]";
    } else if (type == "text[]") {
      v = isId(r) ? "ARRAY[" + idOf(r, persona, first) + "::text]" : nullTexts ? "NULL" : "ARRAY['']";
    } else if (type == "text" || type == "character varying") {
      // An id compared as text is cast; nullTexts chooses between NULL and a non-null value for
      // text with no id role.
      v = isId(r) ? idOf(r, persona, first) + "::text" : nullTexts ? "NULL" : "''";
    } else if (type == "integer" || type == "bigint" || type == "smallint" || type == "numeric") {
      // The role matters for numbers only to tell a limit and an offset apart from the rest, which
      // get 1.
      v = r == Role::limit ? "50" : r == Role::offset ? "0" : "1";
    } else if (type == "timestamp with time zone" || type == "timestamp without time zone") {
      v = "now()";
    } else if (type == "date") {
      v = "current_date";
    } else if (type == "boolean") {
      v = "false";
    } else if (type == "jsonb" || type == "json") {
      v = "'{}'";
    } else if (type == "interval") {
      v = "'1 day'";
    } else if (type == "time without time zone") {
      v = "'09:00'";
    } else if (type == "integer[]" || type == "smallint[]" || type == "bigint[]") {
      v = "'{1}'";
    } else if (type == "access_level") {
      v = "'read'";
    } else if (type == "document_format") {
      v = "'markdown'";
    } else if (type == "document_place_kind") {
      v = "'project'";
    } else if (type == "life_area_item_kind") {
      v = "'task'";
    } else {
      // A type not listed above gets NULL, which is valid input for a parameter of any type.
      v = "NULL";
    }
    // No value is empty, so an empty out means that this is the first argument.
    if (!out.empty()) out += ',';
    out += v;
  }
  return out;
}

}  // namespace velkin::bench
