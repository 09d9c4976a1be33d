// Which members a roster shows to the seer.
#pragma once

#include <string>
#include <string_view>

namespace velkin::store {

std::string rosterShows(std::string_view member, std::string_view workspace, std::string_view seer);

}  // namespace velkin::store
