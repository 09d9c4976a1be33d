// Parsing one verb call into the JSON input it sends, and the readers, decoder and encoder of tool
// inputs that the client's own commands share.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "cli/frame/app.h"
#include "cli/frame/input.h"
#include "cli/failures/error.h"
#include "cli/catalogue/verb_spec.h"

namespace velkin::cli {

// A parsed verb call.
struct invocation {
  json::Object input;       // the object to send, keys in byte order
  encodedInput encoded;     // the same object as it is sent, encoded once within the limit
  bool today = false;       // --today was given
  std::string requestKey;   // empty when the input has none
  bool generated = false;   // the key was made here
  bool confirmed = false;   // --yes was given
};

// The help request of a verb's flags: exit 0, code "help".
const Error& errHelp();
bool isHelp(const Error& e);

// Parses the words after the verb. On success `out` holds the call; otherwise the failure, which
// is errHelp() for a help request.
Result parse(App& app, const verbSpec& verb, const std::vector<std::string>& words, invocation& out);

// Reads the verb's text field from --file (or checks it in --input, or empties it for --remove).
// fromFlags names the keys the verb's flags set, which --remove does not take as given in --input.
Result readText(App& app, const verbSpec& verb, json::Object& input, bool fileGiven, const std::string& file,
                bool remove, bool inputIsDash, const std::vector<std::string>& fromFlags);

}  // namespace velkin::cli
