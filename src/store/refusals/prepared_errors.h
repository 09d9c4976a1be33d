// The store's prepared errors and refusals: wrapped class errors with a fixed detail, two refusals,
// the invalid timezone error and the failure of an unset memory key.
#pragma once

#include <memory>

#include "store/refusals/errors.h"
#include "store/refusals/failure.h"

namespace velkin::store {

extern ErrorRef errActivityRow;
extern ErrorRef errInvitationInvalid;
extern ErrorRef errNotSetupProject;
extern ErrorRef errNotSetupRoutine;
extern ErrorRef errNotActiveMember;
extern ErrorRef errNotPossibleWrapped;
extern ErrorRef errPurgeNotDue;
extern ErrorRef errRequestKeyReused;
extern ErrorRef errAddresseeNotMember;
// A configuration_error whose cause is "the memory key is not set".
extern std::shared_ptr<const Failure> memoryKeyFailure;
// invalid input: a timezone that is not a time-zone name.
extern ErrorRef errTimezoneName;

// Idempotent.
void buildMemoryKeyFailure();
void buildPreparedErrors();
void buildTimezoneError();

}  // namespace velkin::store
