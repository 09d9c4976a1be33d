/*
 * Turns a failure into a JSON object and writes it. Code, reason, message and data are in every
 * envelope; the other fields appear only when the failure has them.
 */
#include "cli/frame/output.h"

namespace velkin::cli {

json::Value envelope(const Error& failure) {
  json::Object env = json::Object::record();
  env.set("code", failure.code);
  env.set("reason", failure.reasonOrCode());
  env.set("message", failure.message);
  if (!failure.reference.empty()) env.set("reference", failure.reference);
  if (!failure.requestKey.empty()) env.set("request_key", failure.requestKey);
  if (failure.retryAfter) env.set("retry_after_seconds", json::Value::integer(*failure.retryAfter));
  // Without data an empty object is written, so the field is there either way.
  env.set("data", failure.data ? *failure.data : json::Object());
  if (!failure.hint.empty()) env.set("hint", failure.hint);
  return env;
}

void writeEnvelope(base::Writer& out, const Error& failure) {
  writeJSON(out, envelope(failure), false);
}

}  // namespace velkin::cli
