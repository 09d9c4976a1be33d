#include "store/refusals/errors.h"

namespace velkin::store {

std::vector<const Error*> WrappedError::unwrap() const {
  std::vector<const Error*> out;
  out.reserve(causes_.size());
  for (const ErrorRef& cause : causes_)
    if (cause) out.push_back(cause.get());
  return out;
}

ErrorRef ref(const Error& staticError) { return ErrorRef(&staticError, [](const Error*) {}); }

bool errorIs(const Error* error, const Error& target) {
  if (error == nullptr) return false;
  if (error->is(target)) return true;
  for (const Error* cause : error->unwrap())
    if (errorIs(cause, target)) return true;
  return false;
}

}  // namespace velkin::store
