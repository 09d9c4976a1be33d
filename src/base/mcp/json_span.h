// The JSON text of members and elements inside JSON text, so that parts of a message keep the
// bytes the server wrote (key order, number text, escapes).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace velkin::mcp {

// The text of the value under key in the object that text holds (surrounded by white space at
// most); the last of duplicate keys wins. Nothing when the key is missing or the text is no object.
std::optional<std::string_view> memberText(std::string_view text, std::string_view key);

// The texts of the elements of the array that text holds; nothing when it is no array.
std::optional<std::vector<std::string_view>> elementTexts(std::string_view text);

}  // namespace velkin::mcp
