// A cheap reading of composed SQL before PostgreSQL sees it: glued keywords, gaps in the parameter
// numbers, unbalanced brackets, empty IN lists and over-long argument lists.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::store::testing {

// The parameter numbers ($n) the text names outside quotes.
std::set<int> parameterNumbers(std::string_view sql);

// Each problem found, as a short sentence; empty when the text reads well.
std::vector<std::string> lintSQL(std::string_view sql);

}  // namespace velkin::store::testing
