/*
 * Runs work on the credentials store while holding its lock. withStoreLock reports failures of the
 * lock or the action as a command error; saveHint does its update quietly and gives up without a
 * report.
 */
#include "cli/store_lock.h"

#include <optional>
#include <string>

#include "base/text.h"
#include "cli/error_fault.h"

namespace velkin::cli {

namespace {

Error writeFailed() {
  return newError(1, "credentials_write_failed", "cannot save the credentials in VELKIN_CONFIG_DIR");
}

// A fault that already carries an Error keeps its code and text; others become
// credentials_write_failed.
Error explained(const base::FaultPtr& fault) {
  if (const Error* e = asError(fault)) return *e;
  return writeFailed();
}

bool sameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && text::toLower(a) == text::toLower(b);
}

// The member of an object whose key matches without regard to case; the last one wins.
const json::Value* member(const json::Object& o, std::string_view key) {
  const json::Value* found = nullptr;
  for (const auto& m : o.members())
    if (sameKey(m.first, key)) found = &m.second;
  return found;
}

// {"profile": {"display_name": text}}: nothing when a value has another type.
std::optional<std::string> displayName(const json::Value& result) {
  // An absent or null profile or name gives an empty text, which saveHint stores over the old
  // hint. A value of the wrong type, such as a number for display_name, gives nullopt, and the
  // saved hint stays.
  std::string name;
  if (result.isNull()) return name;
  if (!result.isObject()) return std::nullopt;
  const json::Value* profile = member(result.asObject(), "profile");
  if (!profile || profile->isNull()) return name;
  if (!profile->isObject()) return std::nullopt;
  const json::Value* value = member(profile->asObject(), "display_name");
  if (!value || value->isNull()) return name;
  if (!value->isString()) return std::nullopt;
  return value->asString();
}

}  // namespace

Result withStoreLock(const App& app, const base::Context& ctx, const std::function<base::FaultPtr(const store&)>& action) {
  store s(app.configDir());
  store::locked held = s.lock(ctx);
  if (held.error) return *held.error;
  if (!held.lock) return explained(held.fault);
  base::FaultPtr fault = action(s);
  // Released before the fault is looked at, so both outcomes free the lock.
  held.lock->release();
  if (fault) return explained(fault);
  return std::nullopt;
}

void saveHint(const App& app, const base::Context& ctx, const json::Value& profileResult) {
  std::optional<std::string> name = displayName(profileResult);
  if (!name) return;
  store s(app.configDir());
  store::locked held = s.lock(ctx);
  if (!held.lock) return;
  // Read under the lock, so the hint goes into the current record and not over another holder's
  // newer one.
  auto saved = s.read(true);
  if (auto* c = std::get_if<credentials>(&saved)) {
    c->AccountHint = text::bounded(*name, 80);
    s.save(*c);
  }
  held.lock->release();
}

}  // namespace velkin::cli
