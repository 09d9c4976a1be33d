// The values buildMail makes, for the package's own code. Each panics when read before buildMail.
#pragma once

#include <string>

#include "base/text/pattern.h"
#include "base/time/timestamp.h"

namespace velkin::mail {

// The values a preview fills in.
struct Samples {
  base::Timestamp sampleRestoredAt;
  base::Timestamp sampleEventAt;
  base::Timestamp samplePurgeAfter;
  std::string sampleAccountID;
};

const Samples& samples();

// 1 to 100 ASCII letters, digits or hyphens: the whole text.
const base::Pattern& idPattern();

}  // namespace velkin::mail
