#include "cli/frame/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velkin::cli {

readStatus readLimited(base::Reader& in, std::string& out) {
  out.clear();
  char buf[8192];
  while (out.size() < inputReadLimit) {
    ssize_t n = in.read(buf, std::min(sizeof buf, inputReadLimit - out.size()));
    if (n < 0) return readStatus::failed;
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out.size() > inputLimit ? readStatus::tooLong : readStatus::ok;
}

Result readInput(App& app, const std::string& value, std::string& bytes) {
  readStatus status;
  if (value == "-") {
    if (!app.stdIn) return usageError("cannot read --input");
    status = readLimited(*app.stdIn, bytes);
  } else if (!value.empty() && value[0] == '@') {
    regularFile f(value.substr(1));
    if (!f.opened()) return usageError("cannot read the --input file");
    status = readLimited(f, bytes);
  } else {
    bytes = value;
    return std::nullopt;
  }
  switch (status) {
    case readStatus::failed: return usageError("cannot read --input");
    case readStatus::tooLong: return usageError(std::string(inputTooLargeMessage));
    case readStatus::ok: break;
  }
  return std::nullopt;
}

Result decodeObject(std::string_view bytes, json::Object& out) {
  json::Parsed parsed = json::parse(bytes);
  if (!parsed || !parsed.value->isObject()) return usageError("--input must be one JSON object");
  out = std::move(parsed.value->asObject());
  return std::nullopt;
}

std::string encodeInput(const json::Object& input) { return json::write(json::Value(input)); }

}  // namespace velkin::cli
