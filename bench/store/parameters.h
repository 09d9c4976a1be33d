// Values for a statement's parameters, read off its text and the types PostgreSQL gave them: what each
// $n is compared with names the kind of row it stands for, and the generated data names a row of each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkin::bench {

// What a parameter stands for.
enum class Role { person, workspace, task, project, milestone, routine, step, goal, document, category, note,
                  lifeArea, memory, session, claim, inboxItem, otherId, limit, offset, other };

// The role of every parameter $1..$count of the text.
std::vector<Role> parameterRoles(std::string_view text, int count);

// The people a statement is run as: a member with work of their own, a viewer, and an outsider of the
// busy workspace; numbers of the generated people.
struct Persona {
  std::string name;
  int person;
};
const std::vector<Persona>& personas();

// The EXECUTE arguments: each parameter as a SQL expression of its PostgreSQL type (pg_prepared_statements'
// names), the first person parameter as the persona, any other person as a second member. Texts that
// stand for no row are '' (or NULL, for a text that the statement casts).
std::string arguments(const std::vector<Role>& roles, const std::vector<std::string>& types, int persona,
                      bool nullTexts);

// True when a parameter stands for a person: the statement is then run once for each persona.
bool takesActor(const std::vector<Role>& roles);

}  // namespace velkin::bench
