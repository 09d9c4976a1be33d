/*
 * Turns the follow flags into normalised filters, and those into either the list_events arguments
 * or the JSON saved with the position. filters() does all the trimming, lower-casing and
 * defaulting, so input, encode and equal take the fields as they stand. Saved filters read back by
 * decode can then be compared with fresh ones through equal.
 */
#include "cli/follow/follow_options.h"

#include <algorithm>

#include "base/text/text.h"
#include "records/json_field.h"

namespace velkin::cli {

namespace {

std::string trimmed(std::string_view s) { return std::string(text::trimSpace(s)); }

std::string trimmedLower(std::string_view s) { return text::toLower(text::trimSpace(s)); }

// Trimmed (and lower-cased when asked), sorted by bytes, every value once.
std::vector<std::string> normalisedList(const std::vector<std::string>& given, bool lower) {
  std::vector<std::string> out;
  out.reserve(given.size());
  for (const auto& v : given) out.push_back(lower ? trimmedLower(v) : trimmed(v));
  // unique drops only neighbouring duplicates, so the sort must come first. Lower-cased, " ABC ",
  // "b9" and "abc" become abc, abc, b9 and end as abc, b9. An empty value stays as an item.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

json::Value textArray(const std::vector<std::string>& items) {
  json::Array a;
  a.reserve(items.size());
  for (const auto& s : items) a.emplace_back(s);
  return a;
}

}  // namespace

std::string repeatedFlag::str() const {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += items[i];
  }
  return out;
}

bool followFilters::equal(const followFilters& other) const {
  // List order counts. Workspaces and kinds come sorted from filters(), but subscriptions keep the
  // order given, so the same targets in another order compare unequal.
  return Subscriptions == other.Subscriptions && Reach == other.Reach && WorkspaceIDs == other.WorkspaceIDs &&
         Kinds == other.Kinds && ProjectID == other.ProjectID && CategoryID == other.CategoryID &&
         LifeAreaID == other.LifeAreaID && ExcludeAgent == other.ExcludeAgent;
}

json::Object followFilters::input(std::string_view position) const {
  json::Object in = json::Object::record();
  in.set("reach", Reach);
  // A first call has nothing to resume from and asks for no wait; once a position is known it asks
  // for 20 seconds.
  in.set("wait_seconds", position.empty() ? 0 : followLongPoll);
  in.set("limit", followPageLimit);
  if (!position.empty()) in.set("after", position);
  if (!Subscriptions.empty()) in.set("subscriptions", textArray(Subscriptions));
  if (!WorkspaceIDs.empty()) in.set("workspace_ids", textArray(WorkspaceIDs));
  if (!Kinds.empty()) in.set("kinds", textArray(Kinds));
  if (!ProjectID.empty()) in.set("project_id", ProjectID);
  if (!CategoryID.empty()) in.set("category_id", CategoryID);
  if (!LifeAreaID.empty()) in.set("life_area_id", LifeAreaID);
  if (!ExcludeAgent.empty()) in.set("exclude_agent", ExcludeAgent);
  return in;
}

json::Value followFilters::encode() const {
  json::Object o = json::Object::record();
  // Left out when empty, unlike the two lists below; decode then leaves the field untouched, which
  // in a fresh object is also empty.
  if (!Subscriptions.empty()) o.set("subscriptions", textArray(Subscriptions));
  o.set("reach", Reach);
  o.set("workspace_ids", textArray(WorkspaceIDs));
  o.set("kinds", textArray(Kinds));
  o.set("project_id", ProjectID);
  o.set("category_id", CategoryID);
  o.set("life_area_id", LifeAreaID);
  o.set("exclude_agent", ExcludeAgent);
  return o;
}

bool followFilters::decode(const json::Value& in) {
  namespace jf = core::jsonfield;
  return jf::object(in, {
                        {"subscriptions", [&](const json::Value& v) { return jf::textList(v, Subscriptions); }},
                        {"reach", [&](const json::Value& v) { return jf::text(v, Reach); }},
                        {"workspace_ids", [&](const json::Value& v) { return jf::textList(v, WorkspaceIDs); }},
                        {"kinds", [&](const json::Value& v) { return jf::textList(v, Kinds); }},
                        {"project_id", [&](const json::Value& v) { return jf::text(v, ProjectID); }},
                        {"category_id", [&](const json::Value& v) { return jf::text(v, CategoryID); }},
                        {"life_area_id", [&](const json::Value& v) { return jf::text(v, LifeAreaID); }},
                        {"exclude_agent", [&](const json::Value& v) { return jf::text(v, ExcludeAgent); }},
                    });
}

bool followOptions::given() const {
  // Text flags count as given by isSet, even with an empty value; the repeated ones count by
  // holding an item, even an empty one.
  return watchFile.isSet || name.isSet || reach.isSet || project.isSet || category.isSet || area.isSet ||
         agent.isSet || !watch.items.empty() || !workspaces.items.empty() || !kinds.items.empty() || once ||
         heartbeat;
}

followFilters followOptions::filters() const {
  followFilters f;
  f.Subscriptions = watch.items;
  f.Reach = trimmed(reach.value);
  // Tested after trimming, so a blank reach counts as none; case is kept, so " ALL " becomes
  // "ALL".
  if (f.Reach.empty()) f.Reach = "mine";
  f.WorkspaceIDs = normalisedList(workspaces.items, true);
  // Kinds keep their case, so Task.done and task.done stay two entries.
  f.Kinds = normalisedList(kinds.items, false);
  f.ProjectID = trimmedLower(project.value);
  f.CategoryID = trimmedLower(category.value);
  f.LifeAreaID = trimmedLower(area.value);
  f.ExcludeAgent = trimmed(agent.value);
  return f;
}

std::string_view followFlagName(std::string_view key) {
  for (const auto& entry : followFlagNames)
    if (entry.key == key) return entry.flag;
  return {};
}

}  // namespace velkin::cli
