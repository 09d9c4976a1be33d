/*
 * Keeps four compiled patterns in one file-local struct, filled by buildSetupPack and lent out by
 * reference, so the build has to run before a pattern is used.
 */
#include "idpatterns/setup_pack.h"

namespace velkin::idpatterns {

namespace {

struct setupPackPatterns {
  base::Pattern placeholder, slug, key, clock;
};

setupPackPatterns patterns;

}  // namespace

void buildSetupPack() {
  // clock is compiled last, so once it is built the other three are too; compile a new pattern
  // above it.
  if (patterns.clock.built()) return;
  patterns.placeholder = base::Pattern::compile("setuppack", "placeholder", R"(\{\{([^{}]*)\}\})");
  patterns.slug = base::Pattern::compile("setuppack", "slug", "^[a-z0-9][a-z0-9-]{2,39}$");
  patterns.key = base::Pattern::compile("setuppack", "key", "^[a-z][a-z0-9]{0,15}$");
  patterns.clock = base::Pattern::compile("setuppack", "clock", "^([01][0-9]|2[0-3]):[0-5][0-9]$");
}

const base::Pattern& placeholderPattern() { return patterns.placeholder; }
const base::Pattern& slugPattern() { return patterns.slug; }
const base::Pattern& keyPattern() { return patterns.key; }
const base::Pattern& clockPattern() { return patterns.clock; }

}  // namespace velkin::idpatterns
