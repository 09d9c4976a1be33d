/*
 * Writes the follow position, with its endpoint and filters, to a JSON file and reads it back.
 * Reading tells three outcomes apart: no file, a file that cannot be used (present but not valid),
 * and a usable state.
 */
#include "cli/follow/follow_state.h"

#include "records/json_field.h"

namespace velkin::cli {

namespace {

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool decodeState(const json::Value& in, followState& out) {
  namespace jf = core::jsonfield;
  if (!in.isObject()) return false;
  return jf::object(in, {
                            {"version", [&](const json::Value& v) { return jf::integer(v, out.Version); }},
                            {"endpoint", [&](const json::Value& v) { return jf::text(v, out.Endpoint); }},
                            {"filters", [&](const json::Value& v) { return out.Filters.decode(v); }},
                            {"position", [&](const json::Value& v) { return jf::text(v, out.Position); }},
                        });
}

}  // namespace

std::string encodeFollowState(const followState& state) {
  json::Object o = json::Object::record();
  o.set("version", state.Version);
  o.set("endpoint", state.Endpoint);
  o.set("filters", state.Filters.encode());
  o.set("position", state.Position);
  return json::write(o, {.indent = false, .escapeHTML = true});
}

SavedFollowState readFollowState(const std::string& path) {
  SavedFollowState saved;
  auto file = base::openForReading(path, true);
  if (!file) {
    // A failure other than not found still counts as present, such as a file that cannot be
    // opened.
    saved.present = !file.error().notFound();
    return saved;
  }
  saved.present = true;
  // Asks for one byte over the limit, so a file of exactly the limit passes and a longer one is
  // noticed instead of being cut.
  auto content = base::readAtMost(file->get(), followStateLimit + 1, path);
  if (!content || content->size() > followStateLimit) return saved;
  auto parsed = json::parse(content.value());
  followState state;
  // Cleared first so that JSON without a version fails the check for 1 instead of passing on a
  // preset value.
  state.Version = 0;
  if (!parsed || !decodeState(*parsed.value, state) || state.Version != 1) return saved;
  saved.state = std::move(state);
  saved.valid = true;
  return saved;
}

base::FileFailure writeFollowState(const std::string& path, const followState& state,
                                   const base::WriteStepHook& hook) {
  base::TempName name{".", ".tmp"};
  // For "dir/follow.json" the prefix becomes ".follow.json-".
  name.prefix += baseName(path);
  name.prefix += '-';
  return base::writeFileAtomically(path, encodeFollowState(state), name, 0600, base::Placement::Replace, hook);
}

}  // namespace velkin::cli
