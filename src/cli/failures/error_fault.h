// A failure record carried in a fault chain.
#pragma once

#include "base/fault/fault.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// A fault of kind Payload holding the record; its message is the record's message.
base::FaultPtr errorFault(Error error);

// The first failure record in the chain (depth-first, the fault itself first), or nullptr. The
// pointer lives as long as the chain.
const Error* asError(const base::FaultPtr& fault);

}  // namespace velkin::cli
