/*
 * Reads two kinds of server answer for runVerb: the user's current day from a profile, and the
 * version and mode from a status result. Missing or wrongly typed members read as empty text, so
 * an incomplete answer leads to fewer notes or an empty day, not a failure.
 */
#include "cli/verbs/status_notes.h"

#include "base/text/text.h"
#include "cli/catalogue/fields.h"
#include "cli/frame/output.h"
#include "cli/frame/version_compare.h"

namespace velkin::cli {

namespace {

constexpr size_t versionLimit = 20;

std::string textAt(const json::Value& v, std::string_view key) {
  if (!v.isObject()) return "";
  const json::Value* m = v.asObject().find(key);
  return m && m->isString() ? m->asString() : std::string();
}

}  // namespace

// Expects the shape {"day":{"date":"..."}}. Empty text means the day is unknown, which callVerb
// reports as timezone_missing; a date that fails validDate is treated the same way.
std::string resolvedDay(const json::Value& result) {
  if (!result.isObject()) return "";
  const json::Value* day = result.asObject().find("day");
  if (!day) return "";
  std::string date = textAt(*day, "date");
  return validDate(date) ? date : std::string();
}

void statusNotes(App& app, const json::Value& result) {
  const std::string mode = textAt(result, "mode");
  const std::string serverVersion = textAt(result, "server_version");
  const std::string shown = text::bounded(serverVersion, versionLimit);
  if (!shown.empty())
    app.note("server version " + shown + "; this CLI was built against result types " + std::string(resultTypes));
  // Compares the full version text; the bounded one is for display, since a cut version could
  // compare differently.
  if (newerVersion(serverVersion, resultTypes)) {
    json::Object warning = json::Object::record();
    warning.set("message", "the server (" + shown + ") is newer than the result types this CLI was built for (" +
                               std::string(resultTypes) +
                               "); new fields pass through, new commands need velkin tool or an update");
    warning.set("warning", "server_newer");
    writeJSON(*app.stdErr, warning, false);
  }
  if (mode == "shared-demo") app.note("shared demo: every client shares one fictional workspace; never enter personal data");
}

}  // namespace velkin::cli
