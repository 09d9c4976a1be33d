// The rate-limit failure built from a Retry-After header value.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "cli/failures/error.h"

namespace velkin::cli {

// Retry-After seconds above this are cut to it (about 31 years), so that a caller can turn them into
// any clock's duration and add them to the current time without overflow.
inline constexpr int64_t maxRetryAfterSeconds = 1'000'000'000;

// Exit 7 "rate_limited". A value that is a whole number of seconds (after trimming) or an HTTP date
// (IMF-fixdate, RFC 850 or asctime, as sent) sets RetryAfter and names the seconds in the message;
// a date not in the future gives 0.
Error rateLimited(std::string_view value, std::chrono::system_clock::time_point now);
Error rateLimited(std::string_view value);

// The time an HTTP date names, in the three forms in this order: IMF-fixdate
// ("Sun, 06 Nov 1994 08:49:37 GMT"), RFC 850 ("Sunday, 06-Nov-94 08:49:37 GMT"), asctime
// ("Sun Nov  6 08:49:37 1994"). Whole seconds since the Unix epoch; nothing when none parses.
std::optional<int64_t> parseHTTPDate(std::string_view value);

}  // namespace velkin::cli
