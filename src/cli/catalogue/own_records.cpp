/*
 * Holds the field tables and records for inputs that the command line declares itself. The tables
 * stay private to this unit and are reached through the records at the end. A verb built on one of
 * these records keeps its address, so the records are namespace-scope constants.
 */
#include "cli/catalogue/own_records.h"

namespace velkin::cli {

using core::FieldDef;
using core::FieldType;
using core::JsonOption;
using core::RecordDef;

namespace {

constexpr FieldDef dateFields[] = {
    {"date", "Date", FieldType::Text, JsonOption::None, false, false,
     "Local calendar date in YYYY-MM-DD format; never guess an unknown timezone or date."},
};

// Key and type match the required date; OmitEmpty and the help text set this one apart.
constexpr FieldDef optionalDateFields[] = {
    {"date", "Date", FieldType::Text, JsonOption::OmitEmpty, false, false,
     "Optional explicit YYYY-MM-DD date; omit to resolve today from the saved timezone."},
};

constexpr FieldDef taskIDFields[] = {
    {"task_id", "TaskID", FieldType::Text, JsonOption::None, false, false,
     "Owned task ID from an authorized read."},
};

constexpr FieldDef journalIDFields[] = {
    {"entry_id", "EntryID", FieldType::Text, JsonOption::None, false, false,
     "Owned journal entry ID from an authorized read."},
};

}  // namespace

// An empty field list still gives verb() a record to refer to.
const RecordDef noInput{"noInput", {}};
const RecordDef dateInput{"dateInput", dateFields};
const RecordDef optionalDateInput{"optionalDateInput", optionalDateFields};
const RecordDef taskIDInput{"taskIDInput", taskIDFields};
const RecordDef journalIDInput{"journalIDInput", journalIDFields};

}  // namespace velkin::cli
