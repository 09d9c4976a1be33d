// The answers of the document tools as the document commands read them, the receipt they print, and
// the shapes of a document id and of a request key that a hint may repeat.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.h"
#include "cli/failures/error.h"

namespace velkin::cli {

struct documentFacts {
  std::string ID;
  int64_t Revision = 0;
  int64_t Characters = 0;
};

// One get_document answer.
struct documentPart {
  std::optional<json::Value> Document;  // decoded a second time into documentFacts; absent when not sent
  struct {
    bool More = false;
    int64_t NextOffset = 0;
  } Part;
  std::string Text;
};

// A create_document or append_to_document answer.
struct documentWrite {
  std::optional<json::Value> Document;
  bool Replayed = false;
};

// The limits of the status tool's answer.
struct documentLimits {
  struct {
    int64_t Content = 0;
    int64_t Call = 0;
  } Limits;
};

// Decode a structured result into the record, and with facts given its "document" member into them,
// which must then carry an id. Unknown members are passed over, keys match without regard to case,
// null leaves a field as it was, and integers beyond 64 bits saturate. Any failure is
// errUnknownResult, an absent "document" member too.
Result decodeResult(const json::Value& result, documentPart& out, documentFacts& facts);
Result decodeResult(const json::Value& result, documentWrite& out, documentFacts& facts);
Result decodeResult(const json::Value& result, documentLimits& out);

// What both commands print on success, keys in this order.
struct fileReceipt {
  std::string DocumentID;
  int64_t Revision = 0;
  int64_t Characters = 0;
  int64_t Parts = 0;

  json::Value toJSON() const;
};

// 1 to 64 hexadecimal digits and dashes: the id create_document must give.
bool documentIDShape(std::string_view id);
// 1 to 128 letters, digits and . _ : -: a key a hint may repeat.
bool requestKeyShape(std::string_view key);

}  // namespace velkin::cli
