// The rows of the export kinds that are shaped in the program, and how each is written as JSON:
// instants as RFC 3339 in UTC, an absent optional as null, no field left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json/json.h"
#include "base/time/timestamp.h"

namespace velkin::store {

// The time columns of these rows may be NULL in the store, so each is optional.
struct exportHookRow {
  std::string Moment;
  int Position = 0;
  std::string Text;
  std::int64_t Revision = 0;
  std::optional<base::Timestamp> UpdatedAt;
  std::string SavedWith;
};

struct exportMemoryRow {
  std::string ID;
  std::string FamilyID;
  std::optional<std::string> ReplacesID;
  std::optional<std::string> Content;
  std::string Source;
  std::string Decay;
  std::optional<std::string> Until;
  std::string State;
  std::optional<base::Timestamp> ConfirmedAt;
  std::optional<base::Timestamp> CreatedAt;
  std::optional<base::Timestamp> ReplacedAt;
  std::optional<base::Timestamp> ForgottenAt;
  std::int64_t Revision = 0;
  std::string SavedWith;
};

struct exportPortraitRow {
  std::string State;
  std::optional<std::string> Content;
  std::vector<std::string> DrewOn;  // [] rather than null when the portrait drew on nothing
  std::optional<base::Timestamp> WrittenAt;
  std::optional<base::Timestamp> ClearedAt;
  std::int64_t Revision = 0;
  std::string SavedWith;
};

struct exportApplicationRow {
  std::string Application;
  std::optional<base::Timestamp> FirstSeenAt;
};

using exportRecord = std::variant<exportHookRow, exportMemoryRow, exportPortraitRow, exportApplicationRow>;

json::Value rowJSON(const exportHookRow& r);
json::Value rowJSON(const exportMemoryRow& r);
json::Value rowJSON(const exportPortraitRow& r);
json::Value rowJSON(const exportApplicationRow& r);
json::Value rowJSON(const exportRecord& r);

// An instant as RFC 3339 text in UTC; null when absent.
json::Value instantJSON(const std::optional<base::Timestamp>& t);
json::Value optionalText(const std::optional<std::string>& s);

}  // namespace velkin::store
