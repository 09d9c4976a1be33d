// A failure record carried in a fault chain.
#pragma once

#include "base/fault/fault.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// The two conversions between a failure record and a fault chain; nothing else reads or writes a
// record in a fault's payload.

// A fault of kind Payload holding the record, wrapping the cause when there is one; its message is
// the record's message.
[[nodiscard]] base::FaultPtr errorFault(Error error, base::FaultPtr cause = nullptr);

// The first failure record in the chain (depth-first, the fault itself first), or nullptr. The
// pointer lives as long as the chain.
[[nodiscard]] const Error* asError(const base::FaultPtr& fault);

}  // namespace velkin::cli
