/*
 * Turns the export rows into JSON objects, with one rowJSON overload for each row type and one for
 * the variant that dispatches to them. The keys are written in the order they are set, and the
 * reader tests compare the whole text, so moving a line changes the export.
 */
#include "store/readers/export_rows.h"

namespace velkin::store {

json::Value instantJSON(const std::optional<base::Timestamp>& t) {
  if (!t) return json::Value();
  // An instant that the formatter cannot write becomes null, just like an absent one.
  auto text = base::formatRFC3339Nano(*t);
  return text ? json::Value(*text) : json::Value();
}

json::Value optionalText(const std::optional<std::string>& s) { return s ? json::Value(*s) : json::Value(); }

json::Value rowJSON(const exportHookRow& r) {
  json::Object o = json::Object::record();
  o.set("moment", r.Moment);
  o.set("position", r.Position);
  o.set("text", r.Text);
  o.set("revision", r.Revision);
  o.set("updated_at", instantJSON(r.UpdatedAt));
  o.set("saved_with", r.SavedWith);
  return json::Value(std::move(o));
}

json::Value rowJSON(const exportMemoryRow& r) {
  json::Object o = json::Object::record();
  o.set("id", r.ID);
  o.set("family_id", r.FamilyID);
  o.set("replaces_id", optionalText(r.ReplacesID));
  o.set("content", optionalText(r.Content));
  o.set("source", r.Source);
  o.set("decay", r.Decay);
  o.set("until", optionalText(r.Until));
  o.set("state", r.State);
  o.set("confirmed_at", instantJSON(r.ConfirmedAt));
  o.set("created_at", instantJSON(r.CreatedAt));
  o.set("replaced_at", instantJSON(r.ReplacedAt));
  o.set("forgotten_at", instantJSON(r.ForgottenAt));
  o.set("revision", r.Revision);
  o.set("saved_with", r.SavedWith);
  return json::Value(std::move(o));
}

json::Value rowJSON(const exportPortraitRow& r) {
  json::Object o = json::Object::record();
  o.set("state", r.State);
  o.set("content", optionalText(r.Content));
  // The array is set even when it has no elements, which gives [] and not null.
  json::Array drewOn;
  for (const std::string& id : r.DrewOn) drewOn.emplace_back(id);
  o.set("drew_on", json::Value(std::move(drewOn)));
  o.set("written_at", instantJSON(r.WrittenAt));
  o.set("cleared_at", instantJSON(r.ClearedAt));
  o.set("revision", r.Revision);
  o.set("saved_with", r.SavedWith);
  return json::Value(std::move(o));
}

json::Value rowJSON(const exportApplicationRow& r) {
  json::Object o = json::Object::record();
  o.set("application", r.Application);
  o.set("first_seen_at", instantJSON(r.FirstSeenAt));
  return json::Value(std::move(o));
}

json::Value rowJSON(const exportRecord& r) {
  // The overload is picked by the type of the row held. A type added to the variant needs its own
  // overload: without one, the row would convert back to exportRecord and this function would call
  // itself without end.
  return std::visit([](const auto& row) { return rowJSON(row); }, r);
}

}  // namespace velkin::store
