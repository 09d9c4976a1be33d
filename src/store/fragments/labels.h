// How a person is shown: the label as JSON built in SQL, and the record it is read back into.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.h"
#include "store/refusals/errors.h"

namespace velkin::store {

struct AccountLabel {
  std::string AccountID;    // "account_id"
  std::string DisplayName;  // "display_name"
  bool IsYou = false;       // "is_you"
  bool ActiveMember = false;  // "active_member"
  bool operator==(const AccountLabel&) const = default;
};

struct AssigneeLabel {
  std::string AccountID;
  std::string DisplayName;
  bool IsYou = false;
  bool ActiveMember = false;
  bool CannotChange = false;  // "cannot_change", left out when false
  bool operator==(const AssigneeLabel&) const = default;
};

json::Value labelJSON(const AccountLabel& label);
json::Value labelJSON(const AssigneeLabel& label);

// JSON text of the person I as an AccountLabel for the actor A, with active_member judged on the
// workspace W; NULL when I names no account, and when I is A in A's own personal workspace.
std::string accountLabel(std::string_view id, std::string_view workspace, std::string_view actor);

struct DecodedLabel {
  std::optional<AccountLabel> label;
  ErrorRef error;  // the JSON decoding error; the label is then absent
};

// An absent text gives no label and no error; other keys than the label's are ignored.
DecodedLabel decodeLabel(const std::optional<std::string>& text);

}  // namespace velkin::store
