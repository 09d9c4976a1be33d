// What both document commands share: the output failure of a receipt.
#pragma once

#include <string>

#include "cli/failures/error.h"

namespace velkin::cli {

// exit 9 "output_failed" with the given message.
Error outputFailedWith(std::string message);

}  // namespace velkin::cli
