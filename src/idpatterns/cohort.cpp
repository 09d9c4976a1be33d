/*
 * Holds the compiled cohort code pattern, which stays unbuilt until buildCohort fills it in once.
 */
#include "idpatterns/cohort.h"

namespace velkin::idpatterns {

namespace {

base::Pattern code;

}  // namespace

void buildCohort() {
  if (code.built()) return;
  code = base::Pattern::compile("cohort", "cohort code", "^[A-Z0-9_-]{1,64}$");
}

const base::Pattern& cohortCodePattern() { return code; }

}  // namespace velkin::idpatterns
