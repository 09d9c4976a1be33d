/*
 * Runs work on the credential store under its lock. withStoreLock reports what went wrong as an
 * Error, keeping one that the fault already carries. saveHint gives up silently instead.
 */
#include "cli/connection/credentials_lock.h"

#include <optional>
#include <string>

#include "base/text/text.h"
#include "cli/failures/error_fault.h"
#include "cli/connection/profile.h"

namespace velkin::cli {

namespace {

Error writeFailed() {
  return newError(1, "credentials_write_failed", "cannot save the credentials in VELKIN_CONFIG_DIR");
}

Error explained(const base::FaultPtr& fault) {
  if (const Error* e = asError(fault)) return *e;
  return writeFailed();
}

}  // namespace

Result withStoreLock(const App& app, const base::Context& ctx, const std::function<base::FaultPtr(const store&)>& action) {
  store s(app.configDir());
  store::locked held = s.lock(ctx);
  if (held.error) return *held.error;
  if (!held.lock) return explained(held.fault);
  base::FaultPtr fault = action(s);
  // Released before the fault is explained, so other processes wait no longer than the action
  // takes.
  held.lock->release();
  if (fault) return explained(fault);
  return std::nullopt;
}

void saveHint(const App& app, const base::Context& ctx, const json::Value& profileResult) {
  std::optional<whoamiAccount> profile = readProfile(profileResult, false);
  if (!profile) return;
  store s(app.configDir());
  store::locked held = s.lock(ctx);
  if (!held.lock) return;
  // Read again under the lock, so that saving the hint does not undo tokens another process has
  // just stored.
  auto saved = s.read(true);
  if (auto* c = std::get_if<credentials>(&saved)) {
    c->AccountHint = text::bounded(profile->DisplayName, 80);
    (void)s.save(*c);  // the hint only helps a later login; without it the sign-in stays as it was
  }
  held.lock->release();
}

}  // namespace velkin::cli
