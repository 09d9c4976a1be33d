// One list_events result as the follower reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/event_records.h"

namespace velkin::cli {

struct streamPage {
  std::optional<core::EventRestart> Restart;          // "restart"
  std::vector<core::RoutineDue> Due;                  // "due"
  std::vector<core::SubscriptionState> Subscriptions;  // "subscriptions"
  std::vector<std::string> Events;                    // "events", each as the JSON text the page holds
  std::string Position;                               // "position": send as "after" next
  bool More = false;                                  // "more"
};

// Decodes the page from its JSON text; keys the page lacks are ignored, unknown keys passed over.
// Nothing when the text is no JSON object of this shape.
std::optional<streamPage> decodeStreamPage(std::string_view text);

}  // namespace velkin::cli
