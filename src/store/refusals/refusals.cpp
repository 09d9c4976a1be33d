#include "store/refusals/refusals.h"

#include "base/panic/panic.h"
#include "store/text/sql_text.h"

namespace velkin::store {

constinit const PlainError errInvalidInput{"invalid input"};
constinit const PlainError errNotFound{"not found"};
constinit const PlainError errConflict{"revision or request key conflict"};
constinit const ruleError errNotPossible{};
constinit const PlainError errNotAllowed{"not allowed"};
constinit const PlainError errWorkspaceBusy{
    "this workspace is busy: nothing was saved; send the same call once more"};

std::map<std::string, std::string, std::less<>> reasonClasses;
std::map<std::string, int, std::less<>> refusalListLimits;

std::vector<const Error*> ruleError::unwrap() const { return {&errConflict}; }

bool ruleError::is(const Error& target) const { return dynamic_cast<const ruleError*>(&target) != nullptr; }

bool DataList::operator==(const DataList& o) const { return items == o.items; }
bool DataArray::operator==(const DataArray& o) const { return items == o.items; }
DataMap::DataMap() = default;
DataMap::DataMap(const DataMap&) = default;
DataMap::DataMap(DataMap&&) noexcept = default;
DataMap& DataMap::operator=(const DataMap&) = default;
DataMap& DataMap::operator=(DataMap&&) noexcept = default;
DataMap::~DataMap() = default;
bool DataMap::operator==(const DataMap& o) const { return members == o.members; }

namespace {

struct ClassReasons {
  const char* classWord;
  std::vector<const char*> reasons;
};

// Grouped by class word; each class word is also a reason of its own class.
const std::vector<ClassReasons>& reasonTable() {
  static const std::vector<ClassReasons> table = {
      {"invalid_input",
       {"invalid_field", "unknown_task_status", "cursor_invalid", "cursor_mismatch", "use_null_to_clear",
        "retired_tool", "retired_field", "invalid_input"}},
      {"not_possible",
       {"position_invalid", "too_many_listeners", "claimed", "claim_lost", "not_open", "restore_first",
        "parent_archived", "name_taken", "use_other_tool", "review_finished", "review_not_finished",
        "review_day_taken", "crossing_dependencies", "last_owner", "assignee_not_member", "assignee_no_access",
        "addressee_not_member", "addressee_cannot_see", "task_in_project", "project_restricted",
        "destination_read_only", "routine_stays", "document_too_long", "only_readable_place",
        "last_place_creator_blind", "dependency_cycle", "crosses_workspaces", "limit_reached", "already_member",
        "closed_status_at_creation", "status_is_default", "replacement_invalid", "too_few_assignees",
        "not_an_assignee", "memory_replaced", "memory_forgotten", "memory_stated", "looks_like_secret",
        "looks_like_instructions", "consent_required", "interview_incomplete", "signup_unfinished",
        "document_readers_required", "template_outline_required", "address_unconfirmed", "task_follows_project",
        "category_list_needs_private", "has_work_inside", "owner_always_reads", "in_private_category",
        "project_readers_required", "not_possible"}},
      {"forbidden",
       {"holder_or_owner_only", "role_required", "owner_only", "author_only", "demo", "viewer_read_only",
        "no_longer_member", "workspace_archived", "no_write_access", "not_on_access_list", "history_through_place",
        "creator_or_owner_only", "owners_only", "owner_needed", "keeper_needed", "writer_or_owner_only",
        "forbidden"}},
      {"not_found", {"not_found"}},
      {"conflict", {"stale_revision", "request_key_reused", "moved", "conflict"}},
      {nullptr,
       {"unauthorized", "insufficient_scope", "terms_required", "rate_limited", "workspace_busy", "write_unknown",
        "canceled", "request_rejected", "malformed_request", "unknown_method", "deadline_exceeded",
        "dependency_error", "database_error", "internal_error", "panic", "delivery_unknown", "configuration_error",
        "retired_host"}},
  };
  return table;
}

DataValue bounded(const DataValue& value, size_t limit) {
  if (const auto* list = std::get_if<DataList>(&value.v); list && list->items.size() > limit)
    return DataValue{DataList{std::vector<DataValue>(list->items.begin(), list->items.begin() + limit)}};
  return value;
}

}  // namespace

void buildRefusalListLimits() {
  refusalListLimits = {{"has_work_inside", 50}, {"last_place_creator_blind", 50}};
}

void buildReasonClasses() {
  std::map<std::string, std::string, std::less<>> built;
  for (const ClassReasons& group : reasonTable())
    for (const char* reason : group.reasons) built.emplace(reason, group.classWord ? group.classWord : reason);
  reasonClasses = std::move(built);
}

std::string classOf(const Error* error) {
  if (errorIs(error, errWorkspaceBusy)) return "workspace_busy";
  if (errorIs(error, errNotPossible)) return "not_possible";
  if (errorIs(error, errInvalidInput)) return "invalid_input";
  if (errorIs(error, errNotFound)) return "not_found";
  if (errorIs(error, errNotAllowed)) return "forbidden";
  if (errorIs(error, errConflict)) return "conflict";
  return "";
}

ErrorRef classified(const ErrorRef& classError, std::string_view reason, const ErrorData& data,
                    std::string_view format, const std::vector<FormatValue>& values) {
  std::string classWord = classOf(classError);
  auto entry = reasonClasses.find(reason);
  if (classWord.empty() || entry == reasonClasses.end() || entry->second != classWord)
    base::panic(cat("core: the reason ", reason, " is not a reason of ", classWord));
  std::string text = classError->text();
  if (!format.empty()) text = cat(text, ": ", formatDetail(format, values));
  return std::make_shared<refusal>(classError, std::string(reason), boundedData(reason, data), std::move(text));
}

ErrorRef refuse(const ErrorRef& classError, std::string_view reason, const ErrorData& data, std::string_view format,
                const std::vector<FormatValue>& values) {
  return classified(classError, reason, data, format, values);
}

ErrorRef invalid(std::string_view format, const std::vector<FormatValue>& values) {
  std::vector<FormatValue> all;
  all.reserve(values.size() + 1);
  all.emplace_back(ref(errInvalidInput));
  all.insert(all.end(), values.begin(), values.end());
  return errorf(cat("%w: ", format), all);
}

ErrorData boundedData(std::string_view reason, const ErrorData& data) {
  auto limit = refusalListLimits.find(reason);
  size_t keep = limit == refusalListLimits.end() ? 20 : static_cast<size_t>(limit->second);
  ErrorData out;
  for (const auto& [key, value] : data) out.emplace(key, bounded(value, keep));
  return out;
}

}  // namespace velkin::store
