// The HTML body of an e-mail: the page template "email", filled by an engine that escapes each
// value for its context (element text, the title, an address in an attribute).
#pragma once

#include <string>

#include "mail/error.h"
#include "mail/kind.h"

namespace velkin::mail {

// Parses the page template from its built-in text; panics when it does not parse. Idempotent.
void buildEmailPage();

// The page with the subject and the paragraphs; errPageFailed when the engine fails.
Result<std::string> fillPage(const page& data);

}  // namespace velkin::mail
