// The two longest help texts of the client's own commands.
#pragma once

#include <string>

namespace velkin::cli {

// The one text of document import and document export.
std::string documentHelp();
std::string notificationsHelp();

}  // namespace velkin::cli
