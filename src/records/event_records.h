// The records of the service's event stream: a planned-restart notice, a routine step that is due and
// the state of one watched item, with their JSON forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"

namespace velkin::core {

// A planned restart: reconnect after the given seconds.
struct EventRestart {
  std::string Type;
  int64_t RetryAfterSeconds = 0;

  bool operator==(const EventRestart&) const = default;
};

// A routine step that is due.
struct RoutineDue {
  std::string Kind;
  std::string StepID;
  std::string Date;
  int64_t Round = 0;                            // "round", left out when 0
  std::optional<std::vector<int64_t>> Matches;  // "matches", null when the page gave none

  bool operator==(const RoutineDue&) const = default;
};

// The state of one watch target.
struct SubscriptionState {
  std::string DispatcherState;  // "dispatcher_state", left out when empty
  std::string State;
  int64_t Revision = 0;       // left out when 0
  std::string TaskID;         // left out when empty
  int64_t RouteRevision = 0;  // left out when 0
  int64_t TaskRevision = 0;   // left out when 0

  bool operator==(const SubscriptionState&) const = default;
};

struct FieldDescription {
  std::string_view key;
  std::string_view description;  // empty when the field has none
};

// The schema descriptions of the subscription state's fields, in field order.
inline constexpr std::array<FieldDescription, 6> subscriptionStateFields = {{
    {"dispatcher_state", "Queue dispatcher status if an agent is assigned."},
    {"state", "watching, unavailable, or a queue's ready, waiting or paused state."},
    {"revision", "Current visible queue revision."},
    {"task_id", "Current eligible task when ready."},
    {"route_revision", ""},
    {"task_revision", "Revision of that task."},
}};

// The identity of a due item; kind and matches take no part.
struct dueKey {
  std::string step;
  std::string date;
  int64_t round = 0;

  auto operator<=>(const dueKey&) const = default;
};

dueKey keyOf(const RoutineDue& due);

// JSON objects with the keys in field order.
json::Value encode(const EventRestart& restart);
json::Value encode(const RoutineDue& due);
json::Value encode(const SubscriptionState& state);

// Decoding by the reader's rules (json_field.h); false on a value of the wrong type.
bool decode(const json::Value& in, EventRestart& out);
bool decode(const json::Value& in, RoutineDue& out);
bool decode(const json::Value& in, SubscriptionState& out);

}  // namespace velkin::core
