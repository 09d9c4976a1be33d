// Work on the credentials file under the credentials lock: saving a sign-in, and the account hint
// that a sign-in adds once the profile is read.
#pragma once

#include <functional>

#include "base/process/context.h"
#include "base/fault/fault.h"
#include "base/json/json.h"
#include "cli/frame/app.h"
#include "cli/connection/credentials.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// Takes the credentials lock of the configuration folder, runs the action with the store and
// releases the lock. A failure record anywhere in a failure's chain is the result as it is (such as
// "credentials_locked"); any other failure is exit 1 "credentials_write_failed" "cannot save the
// credentials in VELKIN_CONFIG_DIR".
Result withStoreLock(const App& app, const base::Context& ctx, const std::function<base::FaultPtr(const store&)>& action);

// Sets the saved sign-in's account hint to the profile's display name (at most 80 characters),
// given a get_profile result. Never fails: a result it cannot read, a lock it cannot take or a file
// it cannot read or save leaves the file as it was.
void saveHint(const App& app, const base::Context& ctx, const json::Value& profileResult);

}  // namespace velkin::cli
