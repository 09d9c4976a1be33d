/*
 * Converts account labels to JSON and back. labelJSON builds the value in C++, while accountLabel
 * returns a SQL subselect that produces the same four keys as JSON text, which decodeLabel can
 * read into an AccountLabel. The key names must agree in all three places: decodeLabel skips
 * unknown keys and leaves defaults for missing ones, so a misspelt key would raise no error.
 */
#include "store/fragments/labels.h"

#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

json::Object labelFields(const std::string& id, const std::string& name, bool you, bool active) {
  json::Object o = json::Object::record();
  o.set("account_id", id);
  o.set("display_name", name);
  o.set("is_you", you);
  o.set("active_member", active);
  return o;
}

ErrorRef decodeError(std::string text) {
  return std::make_shared<WrappedError>(std::move(text), std::vector<ErrorRef>{});
}

// A member of the label: absent or null keeps the zero value, another type is an error.
ErrorRef readText(const json::Object& o, std::string_view key, std::string& into) {
  const json::Value* v = o.find(key);
  if (v == nullptr || v->isNull()) return nullptr;
  if (!v->isString()) return decodeError(cat("json: cannot read the label's ", key, " as text"));
  into = v->asString();
  return nullptr;
}

ErrorRef readFlag(const json::Object& o, std::string_view key, bool& into) {
  const json::Value* v = o.find(key);
  if (v == nullptr || v->isNull()) return nullptr;
  if (!v->isBool()) return decodeError(cat("json: cannot read the label's ", key, " as a boolean"));
  into = v->asBool();
  return nullptr;
}

}  // namespace

json::Value labelJSON(const AccountLabel& l) {
  return json::Value(labelFields(l.AccountID, l.DisplayName, l.IsYou, l.ActiveMember));
}

json::Value labelJSON(const AssigneeLabel& l) {
  json::Object o = labelFields(l.AccountID, l.DisplayName, l.IsYou, l.ActiveMember);
  if (l.CannotChange) o.set("cannot_change", true);
  return json::Value(std::move(o));
}

std::string accountLabel(std::string_view id, std::string_view workspace, std::string_view actor) {
  // An account without a current membership still gets a label, with active_member false. The last
  // condition drops the row when the account is the actor and the workspace is the actor's own
  // personal one; the subselect is then NULL.
  return cat("(SELECT jsonb_build_object('account_id',la.id::text,'display_name',la.display_name,'is_you',la.id=",
             actor,
             ", 'active_member',EXISTS(SELECT 1 FROM memberships lm WHERE lm.workspace_id=", workspace,
             " AND lm.account_id=la.id AND lm.removed_at IS NULL))::text FROM accounts la WHERE la.id=", id,
             " AND (la.id<>", actor, " OR NOT EXISTS(SELECT 1 FROM workspaces ow WHERE ow.id=", workspace,
             " AND ow.kind='personal' AND ow.created_by=", actor, ")))");
}

DecodedLabel decodeLabel(const std::optional<std::string>& text) {
  // A NULL from accountLabel corresponds to absent text: neither label nor error.
  if (!text) return {};
  json::Parsed parsed = json::parse(*text);
  if (!parsed) return {std::nullopt, decodeError("json: " + parsed.error.message)};
  // A JSON null differs from absent text: it gives a label with default values.
  if (parsed.value->isNull()) return {AccountLabel{}, nullptr};
  if (!parsed.value->isObject()) return {std::nullopt, decodeError("json: a label is an object")};
  const json::Object& o = parsed.value->asObject();
  AccountLabel label;
  // All four reads run before the loop starts, since they fill the initializer list. The first
  // error in this order is returned, and the partly filled label is dropped.
  for (ErrorRef e : {readText(o, "account_id", label.AccountID), readText(o, "display_name", label.DisplayName),
                     readFlag(o, "is_you", label.IsYou), readFlag(o, "active_member", label.ActiveMember)})
    if (e) return {std::nullopt, e};
  return {label, nullptr};
}

}  // namespace velkin::store
