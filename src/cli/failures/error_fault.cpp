/*
 * Packs a failure record into a fault's payload and finds it again by the payload's type, so the
 * record can be read back through whatever wraps the fault.
 */
#include "cli/failures/error_fault.h"

#include <any>
#include <memory>

namespace velkin::cli {

base::FaultPtr errorFault(Error error, base::FaultPtr cause) {
  auto f = std::make_shared<base::Fault>();
  f->kind = base::FaultKind::Payload;
  // Copied first, because the move below empties the record.
  f->message = error.message;
  f->payload = std::move(error);
  if (cause) f->causes.push_back(std::move(cause));
  return f;
}

const Error* asError(const base::FaultPtr& fault) {
  auto hit = base::findFault(fault, [](const base::Fault& f) {
    return f.kind == base::FaultKind::Payload && std::any_cast<Error>(&f.payload) != nullptr;
  });
  return hit ? std::any_cast<Error>(&hit->payload) : nullptr;
}

}  // namespace velkin::cli
