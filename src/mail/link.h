// The test every link passes before it reaches a page.
#pragma once

#include <string_view>

namespace velkin::mail {

// An absolute https address with a host, no user part, and no blank or control character.
bool secureAddress(std::string_view address);

}  // namespace velkin::mail
