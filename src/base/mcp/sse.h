// An incremental reader of text/event-stream content: lines end in CR LF, LF or CR; "data" lines
// are joined by line feeds; comments and unknown fields are skipped; a blank line ends an event.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fault/fault.h"

namespace velkin::mcp {

struct SseEvent {
  std::string type;  // the "event" field; empty stands for "message"
  std::string data;
  std::string id;  // the last event id in force when the event ended
};

class SseParser {
 public:
  // limit bounds one line and the data of one event, in bytes.
  explicit SseParser(size_t limit = 16 * 1024 * 1024) : limit_(limit) {}

  // Reads more of the stream and gives the events that it completed, in order. Once a line or an
  // event passes the limit, gives nothing after it and fault() tells why.
  std::vector<SseEvent> feed(std::string_view bytes);
  const base::FaultPtr& fault() const { return fault_; }
  // The last "retry" field's value in milliseconds, when one was valid.
  std::optional<long long> retry() const { return retry_; }

 private:
  void line(std::string_view text, std::vector<SseEvent>& out);

  size_t limit_;
  std::string line_;
  bool started_ = false;  // past a byte order mark at the very start
  bool afterCR_ = false;  // the last byte was a CR: a following LF belongs to it
  std::string type_;
  std::string data_;
  std::string lastId_;
  std::optional<long long> retry_;
  base::FaultPtr fault_;
};

}  // namespace velkin::mcp
