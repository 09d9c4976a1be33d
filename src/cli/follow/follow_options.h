// The values of the follow flags, their normalised filters, and the list_events arguments made of them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/flags/flags.h"
#include "base/json/json.h"
#include "cli/frame/globals.h"

namespace velkin::cli {

// The value of a flag that may be given several times: each value is kept as given.
class repeatedFlag : public flags::Value {
 public:
  std::optional<std::string> set(const std::string& text) override {
    items.push_back(text);
    return std::nullopt;
  }
  // The items joined with ",".
  std::string str() const override;

  std::vector<std::string> items;
};

// The filters of one follow, normalised: sent with every list_events call and saved with the position.
struct followFilters {
  std::vector<std::string> Subscriptions;  // "subscriptions", left out when empty
  std::string Reach;                       // "reach"
  std::vector<std::string> WorkspaceIDs;   // "workspace_ids", always a list
  std::vector<std::string> Kinds;          // "kinds", always a list
  std::string ProjectID;                   // "project_id"
  std::string CategoryID;                  // "category_id"
  std::string LifeAreaID;                  // "life_area_id"
  std::string ExcludeAgent;                // "exclude_agent"

  // All eight fields equal; lists item by item, in order.
  bool equal(const followFilters& other) const;
  // The list_events arguments for a call after position (empty: from now).
  json::Object input(std::string_view position) const;
  // The saved form, keys in field order.
  json::Value encode() const;
  // Decodes the saved form; false on a value of the wrong type.
  bool decode(const json::Value& in);
};

struct followOptions {
  StringFlag watchFile;
  repeatedFlag watch;
  StringFlag name;
  StringFlag reach;
  StringFlag project;
  StringFlag category;
  StringFlag area;
  StringFlag agent;
  repeatedFlag workspaces;
  repeatedFlag kinds;
  bool once = false;
  bool heartbeat = false;

  // Any follow flag given.
  bool given() const;
  followFilters filters() const;
};

struct FollowFlagName {
  std::string_view key;   // the followFilters JSON key
  std::string_view flag;  // the flag that sets it
};

inline constexpr std::array<FollowFlagName, 8> followFlagNames = {{
    {"reach", "reach"},
    {"workspace_ids", "workspace"},
    {"kinds", "kind"},
    {"project_id", "project"},
    {"subscriptions", "watch"},
    {"category_id", "category"},
    {"life_area_id", "life-area"},
    {"exclude_agent", "exclude-agent"},
}};

// The flag name for a followFilters key; empty for a key the table lacks.
std::string_view followFlagName(std::string_view key);

// The list_events page size, and the long-poll wait in seconds once a position is known.
inline constexpr int followPageLimit = 100;
inline constexpr int followLongPoll = 20;

}  // namespace velkin::cli
