// The hints of server refusals: the next command for a reason, and how to reread an item kind.
#pragma once

#include <span>
#include <string_view>

namespace velkin::cli {

struct ReasonHint {
  std::string_view reason;
  std::string_view hint;
};

struct RereadHint {
  std::string_view kind;
  std::string_view text;
};

// The 29 refusal reasons with a hint, in table order.
std::span<const ReasonHint> reasonHints();
// The 23 item kinds of a "stale_revision" refusal with a way to read them again.
std::span<const RereadHint> rereadHints();

// The hint of a reason, or the empty text.
std::string_view reasonHint(std::string_view reason);
// How to read an item of the kind again, or the empty text.
std::string_view rereadHint(std::string_view kind);

}  // namespace velkin::cli
