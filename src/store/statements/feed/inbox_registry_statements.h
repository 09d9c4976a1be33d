// The inbox and the registry of agents: the FROM and WHERE of the caller's inbox items and of a
// workspace's registry entries, the columns of an inbox item, and the patterns their inputs meet.
#pragma once

#include <string>

#include "base/text/pattern.h"

namespace velkin::store {

struct InboxRegistryStatements {
  std::string inboxFrom;     // begins with a blank; $1 the account
  std::string inboxColumns;  // over the item i, for $1
  base::Pattern identifierPattern;
  base::Pattern hex64Pattern;
  std::string registryFrom;  // begins with a blank; $1 the account, $2 the workspace
  base::Pattern registryNamePattern;
};

// Filled by buildInboxRegistryStatements.
const InboxRegistryStatements& inboxRegistryStatements();
// Idempotent.
void buildInboxRegistryStatements();

}  // namespace velkin::store
