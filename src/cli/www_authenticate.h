// What a WWW-Authenticate answer asks of the client.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkin::cli {

// Whether a Bearer challenge (the scheme in any case) among the header values has the "error"
// parameter equal to the given one. Values that do not parse give no challenges.
bool bearerErrorIs(const std::vector<std::string>& values, std::string_view error);

}  // namespace velkin::cli
