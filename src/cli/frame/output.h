// Results and the failure envelope as JSON text.
#pragma once

#include "base/json/json.h"
#include "base/process/stream.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// The value as JSON (maps in byte order of keys, no HTML escaping) and one line feed; false when
// the write failed.
bool writeJSON(base::Writer& out, const json::Value& value, bool indent);

// The envelope object of a failure, members in their fixed order.
json::Value envelope(const Error& failure);
// Writes the envelope as one compact line; a failed write is ignored.
void writeEnvelope(base::Writer& out, const Error& failure);

// The failure of a result that could not be written to standard output.
Error outputFailed();

// An operating-system handle that is a character device.
bool isTerminal(const base::Writer& out);
// Asks the reader first; else its handle, as for isTerminal.
bool stdinTerminal(const base::Reader& in);

}  // namespace velkin::cli
