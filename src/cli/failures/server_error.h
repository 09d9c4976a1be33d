// Failures the server gave in words: its refusal codes, the tool error's text, and shared records.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json/json.h"
#include "cli/failures/error.h"
#include "cli/failures/tool_hints.h"

namespace velkin::cli {

struct ServerCodeExit {
  std::string_view code;
  int exit;
};

// The server refusal codes with an exit of their own.
std::span<const ServerCodeExit> serverCodeExits();
// The exit of a server refusal code; 9 for any code not in the table.
int serverCodeExit(std::string_view code);

// The shared failure of a tool result this client cannot read (exit 9, "unknown"); copy it to change it.
const Error& errUnknownResult();

// A failed sign-in: exit 5, "unauthenticated", with the given message.
Error notSignedIn(std::string message);

// The failure of a refusal the server gave in words. The message is already sanitised and bounded;
// commandsOf names the commands of the tools the message mentions.
Error serverError(std::string code, std::string reason, std::string message, std::string reference,
                  std::optional<json::Object> data, const CommandsOf& commandsOf);

// The failure of a tool error's text "<message> (code=..., reason=..., reference=...)"; exit 9
// "unknown" when the text does not follow that form or its reason is over 40 characters.
Error parseToolError(std::string_view text, const CommandsOf& commandsOf);

}  // namespace velkin::cli
