/*
 * Compiles one pattern on the first build call and lends it out by reference; build before use.
 */
#include "idpatterns/training_cal.h"

namespace velkin::idpatterns {

namespace {

base::Pattern eventID;

}  // namespace

void buildTrainingCal() {
  if (eventID.built()) return;
  eventID = base::Pattern::compile("trainingcal", "event id", "^[a-v0-9]{5,}$");
}

const base::Pattern& eventIDPattern() { return eventID; }

}  // namespace velkin::idpatterns
