// Reading the records of the sign-in commands out of JSON as a lenient decoder does: keys match
// without regard to case, the last one wins, null leaves a field as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.h"

namespace velkin::cli {

// The member whose key equals key without regard to case; the last such member; null when none.
const json::Value* findFold(const json::Object& object, std::string_view key);

// The account that a get_profile result holds under "profile".
struct whoamiAccount {
  std::string DisplayName;  // display_name
  std::string Email;        // email

  json::Value toJSON() const;
};

// The result's "profile" (missing keys read as empty text); nothing when a value has another type.
// withEmail false reads the display name alone, so that only its type counts.
std::optional<whoamiAccount> readProfile(const json::Value& result, bool withEmail = true);

}  // namespace velkin::cli
