/*
 * Looks up JSON members without regard to case and builds the account of a profile result from
 * them. readProfile goes down one level at a time: a missing or null level yields the account as
 * filled so far, a wrong type yields nothing.
 */
#include "cli/connection/profile.h"

#include "base/text/text.h"

namespace velkin::cli {

const json::Value* findFold(const json::Object& object, std::string_view key) {
  const json::Value* found = nullptr;
  const std::string want = text::toLower(key);
  // The loop does not stop at a match, so of "Email" and "EMAIL" the later one wins.
  for (const auto& m : object.members())
    if (m.first.size() == key.size() && text::toLower(m.first) == want) found = &m.second;
  return found;
}

json::Value whoamiAccount::toJSON() const {
  json::Object o = json::Object::record();
  o.set("display_name", DisplayName);
  o.set("email", Email);
  return o;
}

namespace {

// Sets target from a text member; false when the member has another type.
bool readText(const json::Object& o, std::string_view key, std::string& target) {
  const json::Value* v = findFold(o, key);
  // Missing and null both succeed and leave target untouched.
  if (!v || v->isNull()) return true;
  if (!v->isString()) return false;
  target = v->asString();
  return true;
}

}  // namespace

std::optional<whoamiAccount> readProfile(const json::Value& result, bool withEmail) {
  whoamiAccount account;
  if (result.isNull()) return account;
  if (!result.isObject()) return std::nullopt;
  const json::Value* profile = findFold(result.asObject(), "profile");
  if (!profile || profile->isNull()) return account;
  if (!profile->isObject()) return std::nullopt;
  const json::Object& p = profile->asObject();
  if (!readText(p, "display_name", account.DisplayName)) return std::nullopt;
  // With withEmail false the email is not looked at, so a number there does no harm.
  if (withEmail && !readText(p, "email", account.Email)) return std::nullopt;
  return account;
}

}  // namespace velkin::cli
