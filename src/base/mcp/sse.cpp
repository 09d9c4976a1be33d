/*
 * Turns pieces of a byte stream into events, wherever the pieces are cut. feed gathers bytes in
 * line_ until a line end and passes the line to line(), which fills type_, data_ and lastId_ and
 * emits an event at a blank line. All of that state lives on between calls, and once fault_ is set
 * feed gives nothing more.
 */
#include "base/mcp/sse.h"

namespace velkin::mcp {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool allDigits(std::string_view s) {
  // Eighteen digits stay below the range of long long, so std::stoll cannot overflow.
  if (s.empty() || s.size() > 18) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::vector<SseEvent> SseParser::feed(std::string_view bytes) {
  std::vector<SseEvent> out;
  if (fault_) return out;
  std::string held;
  if (!started_) {
    // A byte order mark may arrive split over several pieces; line_ keeps its start meanwhile.
    held = line_;
    held.append(bytes);
    line_.clear();
    std::string_view start = held;
    // Too short to decide: after EF BB the next byte may complete the mark or show that it is
    // ordinary content.
    if (start.size() < byteOrderMark.size() && byteOrderMark.substr(0, start.size()) == start) {
      line_ = held;
      return out;
    }
    started_ = true;
    if (start.substr(0, byteOrderMark.size()) == byteOrderMark) start.remove_prefix(byteOrderMark.size());
    // bytes now views held, which is declared outside this block so that it lasts through the
    // loop.
    bytes = start;
  }
  size_t i = 0;
  if (afterCR_ && !bytes.empty()) {
    afterCR_ = false;
    // Swallows the second half of a CR LF split between calls; otherwise it would count as a blank
    // line and end the event.
    if (bytes[0] == '\n') i = 1;
  }
  while (i < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", i);
    line_.append(bytes.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    // Checked even before a line end arrives, so an endless line cannot grow the buffer piece by
    // piece.
    if (line_.size() > limit_) {
      fault_ = base::makeFault(base::FaultKind::Generic, "an event stream line is too long");
      return out;
    }
    if (end == std::string_view::npos) break;
    line(line_, out);
    if (fault_) return out;
    line_.clear();
    if (bytes[end] == '\r') {
      if (end + 1 == bytes.size())
        afterCR_ = true;
      else if (bytes[end + 1] == '\n')
        ++end;
    }
    i = end + 1;
  }
  return out;
}

void SseParser::line(std::string_view text, std::vector<SseEvent>& out) {
  if (text.empty()) {
    if (!data_.empty()) {
      data_.pop_back();  // the line feed after the last data line
      // The id is copied, not moved, since it stays in force for later events.
      out.push_back(SseEvent{std::move(type_), std::move(data_), lastId_});
    }
    type_.clear();
    data_.clear();
    return;
  }
  if (text[0] == ':') return;  // a comment
  std::string_view field = text;
  std::string_view value;
  if (auto colon = text.find(':'); colon != std::string_view::npos) {
    field = text.substr(0, colon);
    value = text.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') value.remove_prefix(1);
  }
  if (field == "event") {
    type_ = value;
  } else if (field == "data") {
    // The extra 1 is the line feed added below, which counts towards the limit.
    if (data_.size() + value.size() + 1 > limit_) {
      fault_ = base::makeFault(base::FaultKind::Generic, "an event stream event is too long");
      return;
    }
    data_.append(value);
    data_.push_back('\n');
  } else if (field == "id") {
    if (value.find('\0') == std::string_view::npos) lastId_ = value;
  } else if (field == "retry") {
    if (allDigits(value)) retry_ = std::stoll(std::string(value));
  }
}

}  // namespace velkin::mcp
