/*
 * Defines the three shared records as constant field tables and lists the two that serve as nested
 * records. Other tables point at these objects by address, so an edit here reaches each record
 * that embeds or nests them.
 */
#include "records/shared.h"

namespace velkin::core::records {
namespace {

constexpr FieldDef kWorkSessionArgFields[] = {
    {"work_session", "WorkSession", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "The work session this save belongs to: session.id from open_work. Omit it on a save of other work. A malformed id is refused; an unknown one saves with no session."},
};

constexpr FieldDef kAccessShareFields[] = {
    {"account_id", "AccountID", FieldType::Text, JsonOption::None, false, false, ""},
    {"level", "Level", FieldType::Text, JsonOption::None, false, false, ""},
};

constexpr FieldDef kWindowFields[] = {
    {"from", "From", FieldType::Text, JsonOption::None, false, false,
     "Inclusive first YYYY-MM-DD day, no earlier than the day before the review day."},
    {"through", "Through", FieldType::Text, JsonOption::None, false, false,
     "Inclusive last YYYY-MM-DD day, no later than fourteen days after the review day; at most fourteen days in all."},
};

}  // namespace

// constinit rejects run-time initialisation, so tables in other sources can rely on these records
// during start-up.
constinit const RecordDef WorkSessionArg{"WorkSessionArg", kWorkSessionArgFields};
constinit const RecordDef AccessShare{"AccessShare", kAccessShareFields};
constinit const RecordDef Window{"Window", kWindowFields};

namespace {
// WorkSessionArg is left out because taskInputRecords already lists it as an input.
constexpr const RecordDef* kSharedNested[] = {&AccessShare, &Window};
}  // namespace

std::span<const RecordDef* const> sharedNestedRecords() { return kSharedNested; }

}  // namespace velkin::core::records
