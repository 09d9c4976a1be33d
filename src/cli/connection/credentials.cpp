/*
 * Keeps the saved sign-in as one JSON file and guards how it is read, replaced and locked. A
 * single field table drives both encoding and decoding, so the file's order and its key names have
 * one source. Reading checks owner and permissions first, then decodes, then checks version and
 * addresses; saving encodes first and then replaces the file atomically. The store's methods share
 * only the folder's path, and a caller that changes the record takes the lock, reads, edits, saves
 * and then releases.
 */
#include "cli/connection/credentials.h"

#include "base/files/files.h"
#include "base/text/text.h"
#include "base/http/url.h"
#include "cli/frame/app.h"

namespace velkin::cli {

namespace {

constexpr const char* fileName = "credentials.json";
constexpr size_t readLimit = 65536;
// Used for writing and for both ways of sweeping, so a sweep recognises the names that save
// creates.
const base::TempName tempName{".credentials-", ".tmp"};

Error storeError(std::string code, std::string message) {
  Error e;
  e.exit = 5;
  e.code = std::move(code);
  e.message = std::move(message);
  return e;
}

Error cannotRead() { return storeError("credentials_unreadable", "cannot read the credentials file; run velkin login"); }
// Same code as cannotRead but for a later stage: the file was opened and passed its checks, and
// its content is what failed.
Error unreadable() {
  return storeError("credentials_unreadable", "the credentials file is unreadable; run velkin login");
}
Error folderNotPrivate() {
  return storeError("credentials_not_private",
                    "the credentials directory can be written by others; allow only yourself to write it");
}
Error fileNotPrivate() {
  return storeError("credentials_not_private",
                    "the credentials file can be written by others; run velkin logout, then velkin login");
}
// Advises --revoke, unlike fileNotPrivate, because others may already have read the tokens and
// deleting the file would not make those useless.
Error fileReadable() {
  return storeError("credentials_not_private",
                    "the credentials file can be read by others; run velkin logout --revoke, then velkin login");
}

// ---- the record as JSON

enum class Kind { Text, Integer, Time, TextList };

// Only Text fields point at their member; the other kinds leave text null and are tied to Version,
// Expiry and Scopes in the switches below. A second field of one of those kinds would therefore
// need more than a new row in the table.
struct Field {
  std::string_view key;
  Kind kind;
  bool omitEmpty;
  std::string credentials::*text = nullptr;  // the member of a Text field
};

// The record's fields in file order.
constexpr Field fields[] = {
    {"admin_proof", Kind::Text, true, &credentials::AdminProof},
    {"version", Kind::Integer, false},
    {"endpoint", Kind::Text, false, &credentials::Endpoint},
    {"resource", Kind::Text, false, &credentials::Resource},
    {"issuer", Kind::Text, false, &credentials::Issuer},
    {"client_id", Kind::Text, false, &credentials::ClientID},
    {"token_url", Kind::Text, false, &credentials::TokenURL},
    {"access_token", Kind::Text, false, &credentials::AccessToken},
    {"token_type", Kind::Text, false, &credentials::TokenType},
    {"expiry", Kind::Time, false},
    {"refresh_token", Kind::Text, false, &credentials::RefreshToken},
    {"account_hint", Kind::Text, false, &credentials::AccountHint},
    {"scopes", Kind::TextList, true},
};
constexpr size_t fieldCount = sizeof fields / sizeof fields[0];

// Folds A to Z only and compares other bytes exactly, so the result does not depend on the locale.
bool equalFoldASCII(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The field a key names: the exact key first, else one equal but for case.
std::optional<size_t> fieldOf(std::string_view key) {
  // Two passes, so that an exact match wins wherever it stands in the table. "Client_ID" fails the
  // first pass and finds client_id, index 5, in the second.
  for (size_t i = 0; i < fieldCount; i++)
    if (fields[i].key == key) return i;
  for (size_t i = 0; i < fieldCount; i++)
    if (equalFoldASCII(fields[i].key, key)) return i;
  return std::nullopt;
}

// Stores one member's value; false when its type does not fit the field.
bool decodeField(credentials& c, size_t index, const json::Value& v) {
  // Comes before the switch so that null is accepted for every kind and leaves the value already
  // there.
  if (v.isNull()) return true;
  switch (fields[index].kind) {
    case Kind::Text:
      if (!v.isString()) return false;
      c.*fields[index].text = v.asString();
      return true;
    case Kind::Integer: {
      if (!v.isNumber()) return false;
      auto n = v.toInt64();
      if (!n) return false;
      c.Version = *n;
      return true;
    }
    case Kind::Time: {
      if (!v.isString()) return false;
      auto t = base::parseRFC3339(v.asString());
      if (!t) return false;
      c.Expiry = *t;
      return true;
    }
    case Kind::TextList: {
      if (!v.isArray()) return false;
      // Filled apart from the record and moved in at the end, so a wrong item leaves Scopes
      // untouched. A null item becomes an empty string: ["a", null] gives "a" and "".
      std::vector<std::string> list;
      for (const auto& item : v.asArray()) {
        if (item.isNull()) {
          list.emplace_back();
          continue;
        }
        if (!item.isString()) return false;
        list.push_back(item.asString());
      }
      c.Scopes = std::move(list);
      return true;
    }
  }
  return false;
}

// The text split at runs of white space, with none at either end.
std::vector<std::string> splitFields(std::string_view s) {
  std::vector<std::string> out;
  std::string word;
  // Steps by whole characters, so white space outside ASCII splits too. Bytes that do not decode
  // count as part of the word. " a  b " gives "a" and "b": the empty word between the two spaces
  // is not added.
  for (size_t pos = 0; pos < s.size();) {
    text::Rune r = text::decodeRune(s, pos);
    if (r.valid && text::isWhiteSpace(r.cp)) {
      if (!word.empty()) out.push_back(std::move(word));
      // A moved-from string has no specified content, so it must be emptied before the next word
      // is gathered.
      word.clear();
    } else {
      word.append(s.substr(pos, r.size));
    }
    pos += r.size;
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

// The answer's "scope" when it is text that is not blank.
std::optional<std::vector<std::string>> scopeOf(const tokenAnswer& token) {
  // No value means "the answer did not say", which lets setToken keep the saved scopes and
  // grantedScopes fall back to the requested ones.
  if (!token.scope || !token.scope->isString() || text::isBlank(token.scope->asString())) return std::nullopt;
  return splitFields(token.scope->asString());
}

}  // namespace

std::optional<std::string> encodeCredentials(const credentials& c) {
  // The one step that can refuse the record, done before anything is built.
  auto expiry = base::formatRFC3339Nano(c.Expiry);
  if (!expiry) return std::nullopt;
  json::Object o = json::Object::record();
  for (size_t i = 0; i < fieldCount; i++) {
    const Field& f = fields[i];
    switch (f.kind) {
      case Kind::Text: {
        const std::string& s = c.*f.text;
        // Only admin_proof is dropped when empty; an empty refresh_token, for example, is still
        // written as "".
        if (!f.omitEmpty || !s.empty()) o.set(std::string(f.key), s);
        break;
      }
      case Kind::Integer: o.set(std::string(f.key), json::Value::integer(c.Version)); break;
      case Kind::Time: o.set(std::string(f.key), *expiry); break;
      case Kind::TextList:
        if (!c.Scopes.empty()) {
          json::Array list;
          for (const auto& s : c.Scopes) list.emplace_back(s);
          o.set(std::string(f.key), std::move(list));
        }
        break;
    }
  }
  return json::write(json::Value(std::move(o)), json::WriteOptions{.indent = false, .escapeHTML = true});
}

std::optional<credentials> decodeCredentials(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) return std::nullopt;
  credentials c;
  // A new record starts at version 1, so this must be cleared: a file with no version, or one that
  // is just null, then decodes to 0 and read refuses it.
  c.Version = 0;
  if (parsed.value->isNull()) return c;
  if (!parsed.value->isObject()) return std::nullopt;
  for (const auto& [key, value] : parsed.value->asObject().members()) {
    auto index = fieldOf(key);
    // A key without a field is skipped, but one value of the wrong type rejects the whole record.
    // When two keys name the same field, the later one that is not null wins.
    if (index && !decodeField(c, *index, value)) return std::nullopt;
  }
  return c;
}

bool secureURL(std::string_view address) {
  // Lets a record without an issuer or token address still be read.
  if (address.empty()) return true;
  auto url = base::parseUrl(address);
  if (!url || url->host.empty()) return false;
  if (url->scheme == "https") return true;
  return url->scheme == "http" && loopbackHost(url->host);
}

void setToken(credentials& c, const tokenAnswer& token) {
  c.AccessToken = token.accessToken;
  // Overwritten even when the answer named no expiry, since the old time belonged to the old
  // access token.
  c.Expiry = token.expiry;
  c.TokenType = token.tokenType.empty() ? "Bearer" : token.tokenType;
  if (!token.refreshToken.empty()) c.RefreshToken = token.refreshToken;
  if (auto scopes = scopeOf(token)) c.Scopes = std::move(*scopes);
}

std::vector<std::string> grantedScopes(const tokenAnswer& token) {
  if (auto scopes = scopeOf(token)) return std::move(*scopes);
  return {"velkin:access", "offline_access"};
}

// Made once and shared, because isNoConfigDir recognises it by address. Another fault with the
// same text does not match.
base::FaultPtr errNoConfigDir() {
  static const base::FaultPtr fault =
      base::makeFault(base::FaultKind::Generic, "no config directory; set VELKIN_CONFIG_DIR");
  return fault;
}

bool isNoConfigDir(const base::FaultPtr& fault) {
  const base::Fault* mark = errNoConfigDir().get();
  return base::findFault(fault, [mark](const base::Fault& f) { return &f == mark; }) != nullptr;
}

std::string store::path() const { return base::joinPath(dir_, fileName); }

base::FaultPtr store::ensureDir() const {
  if (auto failure = base::makePrivateDir(dir_)) return failure->fault();
  return nullptr;
}

// Says only that something is there; read may still refuse it.
bool store::exists() const { return !dir_.empty() && base::statPath(path(), true); }

std::variant<credentials, Error> store::read(bool strict) const {
  if (dir_.empty())
    return storeError("unauthenticated", "not signed in; set VELKIN_CONFIG_DIR and run velkin login");
  if (strict) {
    // A folder that cannot be examined is passed over here: if it is missing, opening the file
    // fails next and gives "not signed in".
    if (auto folder = base::statPath(dir_, true); folder && !base::ownedAndPrivate(folder.value()))
      return folderNotPrivate();
  }
  const std::string file = path();
  auto handle = base::openForReading(file, false);
  if (!handle) {
    if (handle.error().notFound()) return storeError("unauthenticated", "not signed in; run velkin login");
    return cannotRead();
  }
  // Examines the open handle and not the path, so the file that is checked is the one that is
  // read, even if a save replaces it in between.
  auto status = base::statHandle(handle->get(), file);
  if (!status) return cannotRead();
  if (!base::ownedAndPrivate(status.value())) return fileNotPrivate();
  if (strict && base::readableByOthers(status.value())) return fileReadable();
  auto content = base::readAtMost(handle->get(), readLimit, file);
  if (!content) return unreadable();
  auto record = decodeCredentials(content.value());
  // Wrong version, bad address and broken JSON all end in the same failure, as the remedy is the
  // same: sign in again.
  if (!record || record->Version != 1 || !secureURL(record->TokenURL) || !secureURL(record->Issuer))
    return unreadable();
  return std::move(*record);
}

base::FaultPtr store::save(const credentials& c) const {
  if (dir_.empty()) return errNoConfigDir();
  if (auto fault = ensureDir()) return fault;
  // Encoded before any file is touched, so a record that cannot be written leaves the saved one as
  // it was.
  auto data = encodeCredentials(c);
  if (!data) return base::makeFault(base::FaultKind::Generic, "encode credentials: expiry year outside of range [0,9999]");
  base::sweepTempFiles(dir_, tempName);
  if (auto failure = base::writeFileAtomically(path(), *data, tempName, 0600)) return failure->fault();
  return nullptr;
}

void store::sweep() const {
  if (dir_.empty()) return;
  auto names = base::listDir(dir_);
  if (!names) return;
  for (const auto& name : names.value())
    if (tempName.matches(name))
      (void)base::removeFile(base::joinPath(dir_, name));  // a file left now is swept by a later call
}

store::removal store::remove() const {
  sweep();
  if (auto failure = base::removeFile(path())) {
    // A file that is already gone counts as success without a removal, so signing out twice is no
    // failure.
    if (failure->notFound()) return {};
    return removal{false, failure->fault()};
  }
  return removal{true, nullptr};
}

// Comes back with one of lock, error or fault set. Callers should test lock, since a missing error
// alone does not mean that it was taken.
store::locked store::lock(const base::Context& ctx, std::chrono::steady_clock::duration wait,
                          const base::LockSettings& settings) const {
  locked out;
  if (dir_.empty()) {
    out.fault = errNoConfigDir();
    return out;
  }
  if ((out.fault = ensureDir())) return out;
  auto folder = base::statPath(dir_, true);
  if (!folder) {
    out.fault = folder.error().fault();
    return out;
  }
  // Checked before locking: whoever can write the folder can replace the lock file or the record,
  // and the lock would then protect nothing.
  if (!base::ownedAndPrivate(folder.value())) {
    out.error = folderNotPrivate();
    return out;
  }
  auto taken = base::lockFileExclusive(ctx, path() + ".lock", wait, settings);
  switch (taken.status) {
    case base::LockOutcome::Status::Taken: out.lock = std::move(taken.lock); break;
    case base::LockOutcome::Status::Busy: {
      // Built by hand because storeError sets exit 5, and a busy lock exits with 1.
      Error e;
      e.exit = 1;
      e.code = "credentials_locked";
      e.message = "another velkin process holds the credentials lock; try again";
      out.error = std::move(e);
      break;
    }
    case base::LockOutcome::Status::Failed: out.fault = taken.fault; break;
  }
  return out;
}

}  // namespace velkin::cli
