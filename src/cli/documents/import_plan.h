// Planning an import: checking a local Markdown or CSV file and cutting it into parts that each
// fit one tool call. Pure functions; nothing here is sent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/failures/error.h"

namespace velkin::cli {

// Refuses text that is not strict UTF-8 or that holds a NUL character, naming the line of the fault
// (exit 2, code "usage").
Result checkText(std::string_view text);

// The bytes the character takes inside a JSON string as the JSON writer writes it; -1 for a value
// that is no Unicode scalar value.
int encodedLength(char32_t cp);

// Cuts text into parts: joined they give the text back; each holds at most callLimit characters and
// takes at most room bytes inside a JSON string; every part after the first holds some text that is
// not white space, and so does the rest after every part but the last. A Markdown part ends
// preferably after a line feed, a CSV part only at the end of a row. An empty text gives one empty
// part. Faults of the file are exit 2 "usage"; a failed final check is exit 1 "internal_error".
// contentLimit and callLimit are at least 1, room at least 1,024.
Result planImport(std::string_view text, bool csv, int64_t contentLimit, int64_t callLimit, int64_t room,
                  std::vector<std::string>& parts);

// The request key of part number part (2 and up) of an import whose request key is requestKey:
// the first 32 hexadecimal digits of SHA-256 over the key, a zero byte and the decimal number.
std::string partKey(std::string_view requestKey, uint64_t part);

}  // namespace velkin::cli
