/*
 * Makes a copy of an email whose subject starts with "[Sandbox] ".
 */
#include "mail/kind.h"

namespace velkin::mail {

Email Email::Sandboxed() const {
  Email copy = *this;
  copy.Subject.clear();
  copy.Subject.reserve(Subject.size() + 10);
  copy.Subject += "[Sandbox] ";
  copy.Subject += Subject;
  return copy;
}

}  // namespace velkin::mail
