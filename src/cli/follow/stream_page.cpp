/*
 * Turns the JSON text of one page into a streamPage, or nothing if any part has the wrong shape.
 * The parsed value fills every field but the events, for which only the shape is checked at that
 * stage. A second pass over the original text then cuts out each event exactly as written, so
 * parsing and printing cannot alter it.
 */
#include "cli/follow/stream_page.h"

#include "base/mcp/json_span.h"
#include "records/json_field.h"
#include "records/record_json.h"

namespace velkin::cli {

namespace {

// Null counts as an empty list, and any other non-array is refused. On a bad element out is still
// replaced, so callers must drop it when this returns false.
template <class T>
bool recordList(const json::Value& in, std::vector<T>& out) {
  if (in.isNull()) {
    out.clear();
    return true;
  }
  if (!in.isArray()) return false;
  std::vector<T> items(in.asArray().size());
  bool ok = true;
  // Decode stands left of && so that later elements are still decoded after one fails.
  for (size_t i = 0; i < items.size(); ++i) ok = core::decode(in.asArray()[i], items[i]) && ok;
  out = std::move(items);
  return ok;
}

// The texts of the events member; the last member whose key matches stands, as in the decoding of
// the other fields.
bool eventTexts(std::string_view text, const json::Object& page, std::vector<std::string>& out) {
  // Points at a key inside page, so page must outlive its use. With no matching key, out stays as
  // it was.
  const std::string* chosen = nullptr;
  for (const auto& [key, value] : page.members())
    if (core::keyMatches(key, "events")) chosen = &key;
  if (!chosen) return true;
  const json::Value* value = page.find(*chosen);
  if (value->isNull()) return true;
  if (!value->isArray()) return false;
  // Works on the source text, as the parsed value no longer shows spacing or number spelling such
  // as 1.50.
  auto member = mcp::memberText(text, *chosen);
  if (!member) return false;
  auto elements = mcp::elementTexts(*member);
  if (!elements) return false;
  out.assign(elements->begin(), elements->end());
  return true;
}

}  // namespace

std::optional<streamPage> decodeStreamPage(std::string_view text) {
  namespace jf = core::jsonfield;
  auto parsed = json::parse(text);
  if (!parsed || !parsed.value->isObject()) return std::nullopt;
  streamPage page;
  bool ok = jf::object(*parsed.value,
                       {
                           {"restart",
                            [&](const json::Value& v) {
                              if (v.isNull()) return true;
                              if (!v.isObject()) return false;
                              // Starts from a restart already read, so a repeated member is
                              // decoded on top of the earlier one.
                              core::EventRestart restart = page.Restart.value_or(core::EventRestart{});
                              bool decoded = core::decode(v, restart);
                              page.Restart = restart;
                              return decoded;
                            }},
                           {"due", [&](const json::Value& v) { return recordList(v, page.Due); }},
                           {"subscriptions", [&](const json::Value& v) { return recordList(v, page.Subscriptions); }},
                           {"events", [&](const json::Value& v) { return v.isNull() || v.isArray(); }},
                           {"position", [&](const json::Value& v) { return jf::text(v, page.Position); }},
                           {"more", [&](const json::Value& v) { return jf::boolean(v, page.More); }},
                       });
  if (!ok || !eventTexts(text, parsed.value->asObject(), page.Events)) return std::nullopt;
  return page;
}

}  // namespace velkin::cli
