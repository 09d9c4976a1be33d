/*
 * Splits a tool result into the value to print and its "hooks" section, whose contents go out as
 * notes. hooksToStderr detaches the section and showHooks writes it: the failed-read notice, then
 * the user's own hooks, then the team's. Members of an unexpected type are skipped or read as
 * empty text, so a malformed section doesn't fail the command.
 */
#include "cli/verbs/result_hooks.h"

#include "base/text/text.h"

namespace velkin::cli {

namespace {

// The member when it is an object, else none.
const json::Object* objectMember(const json::Object& owner, std::string_view key) {
  const json::Value* v = owner.find(key);
  return v && v->isObject() ? &v->asObject() : nullptr;
}

const json::Array* arrayMember(const json::Object& owner, std::string_view key) {
  const json::Value* v = owner.find(key);
  return v && v->isArray() ? &v->asArray() : nullptr;
}

void showHooks(App& app, const json::Object& section) {
  if (const json::Value* failed = section.find("read_failed"); failed && failed->isBool() && failed->asBool())
    app.note("hooks: your saved rules for this moment could not be read");

  if (const json::Array* yours = arrayMember(section, "yours"))
    for (const json::Value& hook : *yours)
      if (hook.isObject()) app.note("hook (yours): " + oneLine(hook.asObject().find("text")));

  const json::Object* team = objectMember(section, "team");
  if (!team) return;
  const json::Array* hooks = arrayMember(*team, "hooks");
  if (!hooks) return;
  // A missing or non-text name becomes empty text and the hook is still shown, as in "hook (Acme,
  // set by ): log hours".
  std::string workspace = oneLine(team->find("workspace_name"));
  for (const json::Value& hook : *hooks) {
    if (!hook.isObject()) continue;
    const json::Object& h = hook.asObject();
    const json::Object* setBy = objectMember(h, "set_by");
    std::string who = setBy ? oneLine(setBy->find("display_name")) : std::string();
    app.note("hook (" + workspace + ", set by " + who + "): " + oneLine(h.find("text")));
  }
}

}  // namespace

std::string oneLine(const json::Value* value) {
  return value && value->isString() ? text::oneLine(value->asString()) : std::string();
}

json::Value hooksToStderr(App& app, json::Value result) {
  if (app.globals.json || !result.isObject()) return result;
  json::Object& fields = result.asObject();
  json::Value* found = fields.find("hooks");
  if (!found) return result;
  // The section is moved out before the erase, because erasing the member ends the life of the
  // value that found points to.
  json::Value section = std::move(*found);
  fields.erase("hooks");
  if (section.isObject()) showHooks(app, section.asObject());
  return result;
}

}  // namespace velkin::cli
