// A link key: one text that says who reads a task or a project, so two linked items compare.
#pragma once

#include <string>

#include "store/rules/scope.h"

namespace velkin::store {

std::string linkKey(const scope& s);

}  // namespace velkin::store
