// The newer-version notice: at most once a day, after a successful command, when the server
// runs a newer version than this client.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "cli/frame/app.h"

namespace velkin::cli {

// The file, in the configuration folder, that holds when the notice was last shown.
inline constexpr std::string_view updateNoticeFile = "update-notice";

// Whether a value of VELKIN_NO_UPDATE_NOTICE turns the notice off: anything but empty, "0" or
// "false" (trimmed, in any case).
bool noticeOff(std::string_view value);

// How to update: the Windows archive to download, or the install script piped to sh.
std::string updateInstruction(bool windows);

// updateNotice at the given current time.
void updateNoticeAt(App& app, std::chrono::system_clock::time_point now);

// updateNotice (declared with Run) shows the notice at the system clock's time.

}  // namespace velkin::cli
