#include "store/refusals/prepared_errors.h"

#include "store/refusals/detail_format.h"
#include "store/refusals/refusals.h"

namespace velkin::store {

ErrorRef errActivityRow;
ErrorRef errInvitationInvalid;
ErrorRef errNotSetupProject;
ErrorRef errNotSetupRoutine;
ErrorRef errNotActiveMember;
ErrorRef errNotPossibleWrapped;
ErrorRef errPurgeNotDue;
ErrorRef errRequestKeyReused;
ErrorRef errAddresseeNotMember;
std::shared_ptr<const Failure> memoryKeyFailure;
ErrorRef errTimezoneName;

namespace {

ErrorRef wrapped(const Error& classError, std::string_view format) { return errorf(format, {ref(classError)}); }

}  // namespace

void buildMemoryKeyFailure() {
  if (memoryKeyFailure) return;
  auto f = std::make_shared<Failure>();
  f->Code = "configuration_error";
  f->Cause = std::make_shared<PlainError>("the memory key is not set");
  memoryKeyFailure = std::move(f);
}

void buildPreparedErrors() {
  if (errActivityRow) return;
  errActivityRow = wrapped(errNotFound, "%w: activity row");
  errInvitationInvalid =
      wrapped(errNotFound, "%w: invitation code is invalid or expired; check the code, or ask for a new one");
  errNotSetupProject = wrapped(errNotFound, "%w: the project is no project of the setup library");
  errNotSetupRoutine = wrapped(errNotFound, "%w: a routine is no routine of the setup library");
  errNotActiveMember = wrapped(errNotPossible,
                               "%w: that person is not an active member of this workspace; choose a member from "
                               "list_workspace_members");
  errNotPossibleWrapped = wrapped(errNotPossible, "%w");
  errPurgeNotDue = refuse(ref(errNotAllowed), "forbidden", {}, "the account's purge is not due yet");
  errRequestKeyReused = refuse(ref(errConflict), "request_key_reused", {},
                               "request key was already used for different content; use a new request_key for a "
                               "different report, or read the saved one with list_task_completions");
  errAddresseeNotMember = wrapped(errNotPossible,
                                  "%w: an addressed person is not an active member of this workspace; choose "
                                  "members from list_workspace_members");
}

void buildTimezoneError() {
  if (errTimezoneName) return;
  errTimezoneName = invalid("timezone must be an IANA name such as America/Denver, or UTC; null clears it");
}

}  // namespace velkin::store
