// The kind table with every kind's template, as buildMail sets it.
#pragma once

#include <vector>

#include "mail/kind.h"

namespace velkin::mail {

std::vector<Kind> buildKinds();

}  // namespace velkin::mail
