// Reads arbitrary bytes as JSON; whatever reads must write and read back to the same value, and
// compact() must agree with the reader.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json/json.h"

namespace {

using namespace velkin::json;

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "json_fuzz: %s\n", what);
    std::abort();
  }
}

// Both escaping modes are tried, since they can give different lengths. The text read back is not
// compared with s, which may be raw input bytes; it must just be a string.
void checkEncodedLength(std::string_view s) {
  for (bool html : {false, true}) {
    std::string out;
    writeString(out, s, html);
    require(out.size() == encodedLength(s, html), "encodedLength equals the size writeString appends");
    Parsed back = parse(out);
    require(back && back.value->isString(), "a written string reads back as a string");
  }
}

// Walks the value depth first, as deep as its nesting. Object keys are checked too, because they
// are written as strings like the values.
void checkStrings(const Value& v) {
  if (v.isString()) {
    checkEncodedLength(v.asString());
  } else if (v.isArray()) {
    for (const Value& e : v.asArray()) checkStrings(e);
  } else if (v.isObject()) {
    for (const auto& [key, member] : v.asObject().members()) {
      checkEncodedLength(key);
      checkStrings(member);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Runs on the raw input before parsing, so bytes that are not JSON reach the string writer too.
  checkEncodedLength(text);

  Parsed first = parse(text);
  std::optional<std::string> compacted = compact(text);
  // Past this check compacted holds a value whenever first does, which the dereference of
  // compacted below relies on.
  require(first.value.has_value() == compacted.has_value(), "compact accepts exactly what parse accepts");
  if (!first) {
    // The offset may equal size, as for text that stops too early.
    require(!first.error.message.empty() && first.error.offset <= size, "an error has a message and an offset");
    return 0;
  }
  const Value& value = *first.value;

  for (bool indent : {false, true}) {
    for (bool escapeHTML : {false, true}) {
      WriteOptions options{indent, escapeHTML};
      std::string out = write(value, options);
      Parsed again = parse(out);
      require(again && *again.value == value, "written text reads back as the same value");
      // Comparing the text as well catches a change in layout or escaping that equal values would
      // not show.
      require(write(*again.value, options) == out, "writing what was read back gives the same text");
      // The expected text keeps the same escapeHTML setting, so compact must drop the layout but
      // leave the escapes inside strings as they were written.
      require(compact(out) == write(value, {false, escapeHTML}), "compact of any layout is the compact form");
    }
  }

  Parsed fromCompact = parse(*compacted);
  require(fromCompact && *fromCompact.value == value, "compact text reads as the same value");
  // Compacting must be a fixed point: a second pass changes nothing.
  require(compact(*compacted) == compacted, "compact text is already compact");
  require(compacted->size() <= size, "compact never adds bytes");

  Value copy = value;
  require(copy == value, "a copy equals its source");
  checkStrings(value);
  return 0;
}
