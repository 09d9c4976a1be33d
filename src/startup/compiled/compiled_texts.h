// The service texts as the build composed them, in the service's own types: the guidance
// templates, the e-mail kinds and the install script's facts.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "guidance/template.h"
#include "startup/compiled/compiled_tables.h"
#include "mail/kind.h"

namespace velkin::startup::compiled {

inline size_t templateCount() { return templateEntryCount; }
std::string_view templateName(size_t index);
std::string_view templateText(size_t index);
guidance::template_ templateAt(size_t index);

inline size_t mailKindCount() { return mailKindEntryCount; }
mail::Kind mailKindAt(size_t index);

std::string_view installScript();
std::string_view scriptETag();
std::chrono::sys_seconds scriptModTime();

}  // namespace velkin::startup::compiled
