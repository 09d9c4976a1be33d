// The personas and workspaces of feed_session_fixture.sql.
#pragma once

#include <map>
#include <string>

namespace velkin::store::testing {

// The ids must equal those in the SQL fixture. The map is const, so look a persona up with at() or
// find(); operator[] does not compile.
inline const std::map<std::string, std::string> feedSessionPeople = {
    {"owner", "a5000000-0000-0000-0000-000000000001"},    {"member", "a5000000-0000-0000-0000-000000000002"},
    {"viewer", "a5000000-0000-0000-0000-000000000003"},   {"outsider", "a5000000-0000-0000-0000-000000000004"},
    {"other", "a5000000-0000-0000-0000-000000000005"},    {"admin", "a5000000-0000-0000-0000-000000000006"},
};
// Workspace ids begin with e5 and personas with a5, which tells them apart in a failure message.
inline const std::string workspaceA = "e5000000-0000-0000-0000-000000000001";
inline const std::string workspaceB = "e5000000-0000-0000-0000-000000000002";

}  // namespace velkin::store::testing
