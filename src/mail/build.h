// Start-up of the mail package.
#pragma once

namespace velkin::mail {

// Makes the sample instants, parses the page template, compiles idPattern and builds the kind
// table, checking each; a failed check panics with "mail: ...". Idempotent.
void buildMail();

}  // namespace velkin::mail
