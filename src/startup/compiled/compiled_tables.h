// The catalogues the build composes, as catalogue-generator writes them: one text pool and tables
// of offsets into it, so that the tables need no relocation and a page of them is read only when a
// value on it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velkin::startup::compiled {

struct textRef {
  uint32_t offset, size;
};

// The store's registry, value by value in the order it was built.
struct storeEntry {
  textRef name, key, text, context;
  uint8_t kind;  // store::ValueKind
  bool hasKey;
};

// The guidance templates: the text, its lines (those of the tables' line run) and gap names.
struct templateEntry {
  textRef name, text;
  uint32_t firstLine, lineCount, firstGap, gapCount;
};
struct templateLineEntry {
  textRef text, condition, gap;
};

// The e-mail kinds in table order; a template's subject is a line, its blocks runs of lines, a line
// a run of spans.
struct mailKindEntry {
  textRef code, audience, kindClass;
  bool atPurge;
  int64_t afterSeconds;
  int32_t version;
  uint32_t subject, firstBlock, blockCount;
};
struct mailBlockEntry {
  uint32_t firstLine, lineCount;
};
struct mailLineEntry {
  uint32_t firstSpan, spanCount;
};
struct mailSpanEntry {
  uint8_t field;  // mail::field
  textRef text;
};

extern const char pool[];
extern const storeEntry storeEntries[];
extern const size_t storeEntryCount;
extern const size_t storeTextBytes;
extern const templateEntry templateEntries[];
extern const size_t templateEntryCount;
extern const templateLineEntry templateLineEntries[];
extern const textRef templateGapEntries[];
extern const mailKindEntry mailKindEntries[];
extern const size_t mailKindEntryCount;
extern const mailBlockEntry mailBlockEntries[];
extern const mailLineEntry mailLineEntries[];
extern const mailSpanEntry mailSpanEntries[];
extern const textRef installScriptText, installScriptETag;
extern const int64_t installScriptModified;

inline std::string_view text(textRef r) { return {pool + r.offset, r.size}; }

}  // namespace velkin::startup::compiled
