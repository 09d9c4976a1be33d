// What a web server needs to serve the install script with caching: its entity tag and its
// modification time.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace velkin::install {

// A strong entity tag: the first 16 bytes of the SHA-256 digest of the bytes, as 32 lower-case
// hexadecimal digits between double quotes.
std::string entityTag(std::string_view bytes);

}  // namespace velkin::install
