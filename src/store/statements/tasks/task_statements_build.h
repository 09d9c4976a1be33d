// The build step of the task and project statements: the rule sets, the orders, the holding
// fragments, the rows, the digests, the task lines and link conditions and the timezone error, each
// added to the registry. Runs after the small catalogues.
#pragma once

namespace velkin::store {

void buildTaskStatements();

}  // namespace velkin::store
