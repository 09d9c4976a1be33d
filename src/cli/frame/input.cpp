/*
 * Reads the --input value and keeps it as encoded text into which a member can be inserted without
 * encoding the rest again. readInput fetches the bytes; rawInput keeps them as given beside the
 * parsed object, while encodeInput encodes an object afresh. with adds a text member, and
 * normalized gives the form that decoding and encoding would give. encodeInput checks the length;
 * rawInput and with do not, so their callers use checkInputLimit.
 */
#include "cli/frame/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace velkin::cli {

namespace {

// The reader's limit of nested arrays and objects.
constexpr size_t decodeDepthLimit = 10000;
// How the writer spells a byte that is not UTF-8; the reader turns it into the character U+FFFD,
// which the writer then writes as it is.
constexpr std::string_view notUtf8 = "\\ufffd";

// No object below the top keeps its members' order, and the nesting is one the reader takes: decoding
// the encoding then gives back the same object.
bool decodesAlike(const json::Object& input) {
  // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack. The top
  // object is depth 1, so its members start at 2.
  std::vector<std::pair<const json::Value*, size_t>> open;
  for (const json::Object::Member& m : input.members()) open.emplace_back(&m.second, 2);
  while (!open.empty()) {
    auto [v, depth] = open.back();
    open.pop_back();
    if (!v->isArray() && !v->isObject()) continue;
    // Only arrays and objects get this far: a number at depth 10001 passes, an array there does
    // not.
    if (depth > decodeDepthLimit) return false;
    if (v->isArray()) {
      for (const json::Value& e : v->asArray()) open.emplace_back(&e, depth + 1);
      continue;
    }
    if (v->asObject().isRecord()) return false;
    for (const json::Object::Member& m : v->asObject().members()) open.emplace_back(&m.second, depth + 1);
  }
  return true;
}

}  // namespace

readStatus readLimited(base::Reader& in, std::string& out) {
  out.clear();
  char buf[8192];
  // The loop ends at inputReadLimit even when the input does not. That limit must lie above
  // inputLimit, or input that is too long would pass as ok.
  while (out.size() < inputReadLimit) {
    ssize_t n = in.read(buf, std::min(sizeof buf, inputReadLimit - out.size()));
    // The bytes read before the failure stay in out.
    if (n < 0) return readStatus::failed;
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out.size() > inputLimit ? readStatus::tooLong : readStatus::ok;
}

// "-" means standard input, "@in.json" the file in.json, and other text is the input itself,
// including the empty text.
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
    // Taken over without a length check, as only readLimited measures.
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
  // Broken JSON and valid JSON of another type, such as [1], get the same failure, and out stays
  // as it was.
  if (!parsed || !parsed.value->isObject()) return usageError("--input must be one JSON object");
  out = std::move(parsed.value->asObject());
  return std::nullopt;
}


// The writer's compact form, one member at a time, so that each member's start is known.
encodedInput encodedInput::of(const json::Object& input) {
  encodedInput out;
  out.byteOrder_ = !input.isRecord();
  out.text_ = "{";
  for (const json::Object::Member* m : input.ordered()) {
    if (!out.members_.empty()) out.text_ += ',';
    // The start is the offset of the key's opening quote: in {"a":1,"b":2} the starts are 1 and 7.
    // with relies on this to insert.
    out.members_.push_back({m->first, out.text_.size()});
    json::writeString(out.text_, m->first);
    out.text_ += ':';
    json::write(out.text_, m->second);
  }
  out.text_ += '}';
  // Settled means that decoding and encoding would give the same text. A string with a real
  // backslash before ufffd also matches the search; that only costs normalized an extra round.
  out.settled_ = out.byteOrder_ && out.text_.find(notUtf8) == std::string::npos && decodesAlike(input);
  return out;
}

bool encodedInput::has(std::string_view key) const {
  // Raw input has no member list, so the parsed object answers.
  if (raw_) return raw_->contains(key);
  return std::any_of(members_.begin(), members_.end(), [key](const member& m) { return m.key == key; });
}

encodedInput encodedInput::with(std::string_view key, std::string_view value) const {
  // Raw text has no known offsets, so it is encoded first. Its own spacing is therefore lost even
  // when the key turns out to be there.
  if (raw_) return of(*raw_).with(key, value);
  // A member that is already there wins, and value is ignored.
  if (has(key)) return *this;
  std::string piece;
  json::writeString(piece, key);
  piece += ':';
  json::writeString(piece, value);

  // A map writes its keys in byte order, a record in the order they were set: the new one last.
  size_t at = members_.size();
  if (byteOrder_) {
    at = static_cast<size_t>(
        std::find_if(members_.begin(), members_.end(), [key](const member& m) { return m.key > key; }) -
        members_.begin());
  }
  size_t cut = text_.size() - 1;  // before the closing brace
  size_t start = cut;
  // Adding b with "x" to {"a":1,"c":3}: at is 1, cut and start are 7, and the piece "b":"x", is 8
  // bytes with its comma. The result is {"a":1,"b":"x","c":3}, where c starts at 15.
  if (at < members_.size()) {
    cut = start = members_[at].start;
    piece += ',';
  } else if (!members_.empty()) {
    // At the end the comma comes first, so start moves one on to point at the key. An empty object
    // needs no comma.
    piece.insert(0, 1, ',');
    ++start;
  }

  encodedInput out;
  out.byteOrder_ = byteOrder_;
  // The old text is unchanged, so only the new piece has to be searched.
  out.settled_ = settled_ && piece.find(notUtf8) == std::string::npos;
  out.text_.clear();
  out.text_.reserve(text_.size() + piece.size());
  out.text_.append(text_, 0, cut);
  out.text_ += piece;
  out.text_.append(text_, cut, std::string::npos);
  out.members_.reserve(members_.size() + 1);
  out.members_.insert(out.members_.end(), members_.begin(), members_.begin() + static_cast<ptrdiff_t>(at));
  out.members_.push_back({std::string(key), start});
  // Members after the insertion move on by the length of the piece, comma included.
  for (size_t i = at; i < members_.size(); ++i)
    out.members_.push_back({members_[i].key, members_[i].start + piece.size()});
  return out;
}

Result encodedInput::normalized(encodedInput& out) const {
  if (raw_) {
    out = of(*raw_);
    return std::nullopt;
  }
  // The text would come back unchanged, so a copy saves the decoding.
  if (settled_) {
    out = *this;
    return std::nullopt;
  }
  json::Object object;
  // This can fail although the text came from the writer, for example when it is nested deeper
  // than the reader accepts; out is then untouched.
  if (Result e = decodeObject(text_, object)) return e;
  out = of(object);
  return std::nullopt;
}

Result encodeInput(const json::Object& input, encodedInput& out) {
  // out is filled even when the limit check then fails.
  out = encodedInput::of(input);
  return checkInputLimit(out);
}

Result rawInput(std::string bytes, encodedInput& out) {
  json::Object object;
  // Parsing comes before the move below, which empties bytes.
  if (Result e = decodeObject(bytes, object)) return e;
  out = encodedInput();
  out.text_ = std::move(bytes);
  out.settled_ = false;
  // Copies of the input share this one parsed object, which is const and so cannot change under
  // them.
  out.raw_ = std::make_shared<const json::Object>(std::move(object));
  return std::nullopt;
}

Result checkInputLimit(const encodedInput& input) {
  // Exactly inputLimit bytes still pass.
  if (input.size() > inputLimit) return usageError(std::string(inputTooLargeMessage));
  return std::nullopt;
}

}  // namespace velkin::cli
