/*
 * Turns the words after a verb into the one JSON object the call sends. parse builds a flag set
 * from the verb's fields, then layers the values: the --input object first, flags over it, then
 * the text field, and the verb's fixed values last. On the merged object it settles the request
 * key, checks conflicts, required fields and dates, and encodes. A failing step returns at once,
 * and the caller's invocation is written only after the last one passes.
 */
#include "cli/verbs/parse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "base/text/text.h"
#include "cli/catalogue/fields.h"
#include "cli/failures/flag_error.h"
#include "cli/frame/globals.h"
#include "cli/frame/input.h"
#include "cli/frame/output.h"

namespace velkin::cli {

namespace {

constexpr std::string_view tooLarge = inputTooLargeMessage;
constexpr std::string_view emptyText = "the text is empty; to remove it pass --remove";

std::string dashed(std::string_view key) {
  std::string s(key);
  std::replace(s.begin(), s.end(), '_', '-');
  return s;
}

bool contains(const std::vector<std::string>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Reads the text of --file into the text field.
Result readTextFrom(base::Reader& in, const verbSpec& verb, json::Object& input) {
  // Accepted text is stored as read, trailing line feeds included; the blank check only refuses.
  std::string bytes;
  switch (readLimited(in, bytes)) {
    case readStatus::failed: return usageError("cannot read the text");
    case readStatus::tooLong: return usageError(std::string(tooLarge));
    case readStatus::ok: break;
  }
  if (text::isBlank(bytes)) return usageError(std::string(emptyText));
  input.set(std::string(verb.text), std::move(bytes));
  return std::nullopt;
}

// A removal is sent as an empty text plus an empty array for each of the verb's cleared keys. Text
// already in the input, even "", or a --file contradicts it.
Result readRemove(const verbSpec& verb, json::Object& input, bool fileGiven, const std::vector<std::string>& fromFlags) {
  if (input.contains(verb.text) || fileGiven) {
    return usageError("--remove sends no text: pass either --remove or the text with --file PATH or --file -");
  }
  for (std::string_view key : verb.cleared) {
    if (const json::Value* v = input.find(key)) {
      // An empty array in --input agrees with --remove, so {"drew_on":[]} passes. The same key set
      // by a flag is refused; the merged object no longer shows where a value came from, so
      // fromFlags has to tell.
      bool emptyFromInput = v->isArray() && v->asArray().empty() && !contains(fromFlags, key);
      if (!emptyFromInput) {
        std::string flag = dashed(key);
        return usageError("--remove sends no --" + flag + ": pass either --remove or the text and its --" + flag);
      }
    }
    input.set(std::string(key), json::Array{});
  }
  input.set(std::string(verb.text), "");
  return std::nullopt;
}

}  // namespace

const Error& errHelp() {
  static const Error help = [] {
    Error e;
    e.exit = 0;
    e.code = "help";
    return e;
  }();
  return help;
}

bool isHelp(const Error& e) { return e.exit == 0 && e.code == "help"; }

Result readText(App& app, const verbSpec& verb, json::Object& input, bool fileGiven, const std::string& file,
                bool remove, bool inputIsDash, const std::vector<std::string>& fromFlags) {
  if (remove) return readRemove(verb, input, fileGiven, fromFlags);
  // A value that is not a string counts as empty text, so {"content":7} gets the same refusal as
  // {"content":"  "}.
  if (const json::Value* given = input.find(verb.text)) {
    if (fileGiven) return usageError("pass the text either in --input or with --file, not both");
    if (!given->isString() || text::isBlank(given->asString())) return usageError(std::string(emptyText));
    return std::nullopt;
  }
  if (!fileGiven) {
    return usageError("pass the text with --file PATH, or on standard input with --file -; to remove it pass "
                      "--remove; run velkin " + verb.command() + " --help");
  }
  if (file == "-") {
    // parse has already taken standard input for --input -, so nothing would be left for the text.
    if (inputIsDash) {
      return usageError("--input - and --file - both read standard input: pass the text with --file PATH");
    }
    // Refusing here keeps the command from waiting for someone to type the text.
    if (!app.stdIn || stdinTerminal(*app.stdIn)) {
      return usageError("standard input is a terminal: pass the text with --file PATH, or pipe it with --file -; "
                        "run velkin " + verb.command() + " --help");
    }
    return readTextFrom(*app.stdIn, verb, input);
  }
  regularFile f(file);
  if (!f.opened()) return usageError("cannot read the --file");
  return readTextFrom(f, verb, input);
}


Result parse(App& app, const verbSpec& verb, const std::vector<std::string>& words, invocation& out) {
  const std::string command = verb.command();
  std::unique_ptr<flags::FlagSet> fs = app.newFlagSet(command);
  const std::vector<field> fields = verb.fields();

  // values runs parallel to fields, and a null slot marks a field without a flag. The flag set
  // writes through these pointers during fs->parse.
  std::vector<std::unique_ptr<flagValue>> values(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    const field& f = fields[i];
    // A skipped field has no flag, but unless it is omitted it may still arrive in --input, as the
    // object field intentions does.
    if (verb.isFixed(f.json) || f.kind == fieldKind::object || f.json == "work_session" || verb.omitted(f.json) ||
        f.json == verb.text) {
      continue;
    }
    values[i] = std::make_unique<flagValue>(f);
    fs->var(values[i].get(), f.flag, f.desc);
  }
  StringFlag inputFlag, fileFlag;
  bool todayFlag = false, yesFlag = false, removeFlag = false;
  fs->var(&inputFlag, "input", "JSON object, @file or - for stdin");
  if (!verb.today.empty()) fs->boolVar(&todayFlag, "today", "resolve today from the saved profile");
  if (!verb.confirm.empty()) fs->boolVar(&yesFlag, "yes", "send without asking on a terminal");
  if (!verb.text.empty()) {
    fs->var(&fileFlag, "file", "the file to read the text from, or - for standard input");
    fs->boolVar(&removeFlag, "remove", "send the text empty: remove");
  }

  if (std::optional<flags::ParseError> failure = fs->parse(words)) {
    if (failure->kind == flags::ParseError::Kind::Help) return errHelp();
    if (Result e = flagError(*failure, command)) return e;
    return errHelp();
  }
  app.applyGlobals();
  if (!fs->args().empty()) return usageError("unexpected argument; run velkin " + command + " --help");

  invocation inv;
  inv.today = todayFlag;
  inv.confirmed = yesFlag;

  if (inputFlag.isSet) {
    std::string bytes;
    if (Result e = readInput(app, inputFlag.value, bytes)) return e;
    if (Result e = decodeObject(bytes, inv.input)) return e;
    for (std::string_view key : verb.omit) {
      if (inv.input.contains(key)) {
        return usageError("--input carries " + std::string(key) + ", which velkin " + command + " never sends");
      }
    }
  }

  std::vector<std::string> fromFlags;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!values[i] || !values[i]->isSet) continue;
    inv.input.set(fields[i].json, values[i]->value);
    fromFlags.push_back(fields[i].json);
  }

  if (!verb.text.empty()) {
    bool inputIsDash = inputFlag.isSet && inputFlag.value == "-";
    if (Result e = readText(app, verb, inv.input, fileFlag.isSet, fileFlag.value, removeFlag, inputIsDash, fromFlags)) {
      return e;
    }
  }

  // Set after --input and the flags so that neither can change them: task done sends meaning done
  // even when --input says cancelled.
  for (const auto& [key, value] : verb.fixed) inv.input.set(std::string(key), value.json());

  bool hasRequestKey = std::any_of(fields.begin(), fields.end(), [](const field& f) { return f.json == "request_key"; });
  if (hasRequestKey && !verb.omitted("request_key")) {
    if (const json::Value* given = inv.input.find("request_key")) {
      // A key that is not a string is still sent as given, while requestKey stays empty.
      inv.requestKey = given->isString() ? given->asString() : std::string();
    } else {
      inv.requestKey = newRequestKey(app.random);
      inv.generated = true;
      inv.input.set("request_key", inv.requestKey);
    }
  }

  // Checked on the merged object, so a date inside --input conflicts with --today as well.
  if (inv.today && inv.input.contains(verb.today)) {
    return usageError("pass either --" + dashed(verb.today) + " or --today, not both");
  }

  for (const field& f : fields) {
    const json::Value* v = inv.input.find(f.json);
    bool verbRequires = verb.requires_(f.json);
    // Only the verb's own requirement rejects an empty string; a field that f.required alone marks
    // gets past this check.
    if (v && v->isString() && v->asString().empty() && verbRequires) {
      return usageError("--" + f.flag + " must not be empty; run velkin " + command + " --help");
    }
    // --today leaves the date absent here, so plan get --today encodes as {}. Only the verb's
    // today field may be missing this way.
    bool filledByToday = inv.today && f.json == verb.today;
    if (!v && (f.required || verbRequires) && !filledByToday) {
      if (f.json == verb.today) return usageError("pass --" + f.flag + " YYYY-MM-DD or --today");
      if (f.kind == fieldKind::object) return usageError("missing " + text::quote(f.json) + "; pass it with --input");
      return usageError("missing --" + f.flag + "; run velkin " + command + " --help");
    }
  }

  for (const field& f : fields) {
    if (!f.date) continue;
    const json::Value* v = inv.input.find(f.json);
    // Null and empty values pass, since an empty --due-date on task edit arrives as null.
    // 2025-02-29 fails because 2025 is no leap year.
    if (v && v->isString() && !v->asString().empty() && !validDate(v->asString())) {
      return usageError("--" + f.flag + " must be a YYYY-MM-DD date");
    }
  }

  // Encoding comes last so that the bytes match the finished object. The size limit applies here
  // too, which covers values given by flags.
  if (Result e = encodeInput(inv.input, inv.encoded)) return e;

  out = std::move(inv);
  return std::nullopt;
}

}  // namespace velkin::cli
