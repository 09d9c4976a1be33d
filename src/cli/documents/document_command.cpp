#include "cli/documents/document_command.h"

#include "cli/frame/output.h"

namespace velkin::cli {

Error outputFailedWith(std::string message) {
  Error e = outputFailed();
  e.message = std::move(message);
  return e;
}

}  // namespace velkin::cli
