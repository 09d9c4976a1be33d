// The deployment's addresses that the e-mails use.
#pragma once

#include <string_view>

#include "build_config.h"

namespace velkin::mail {

// The account site: an https address without a trailing slash; the links' paths are appended to it.
inline constexpr std::string_view accountSite = build::accountSite;
inline constexpr std::string_view senderName = "Velkin";
inline constexpr std::string_view noReplyAddress = "no-reply@velkin.example";
inline constexpr std::string_view supportAddress = "support@velkin.example";

}  // namespace velkin::mail
