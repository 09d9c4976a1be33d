// The command line's own small input records, beside the service's.
#pragma once

#include "records/record.h"

namespace velkin::cli {

extern const core::RecordDef noInput;            // no fields
extern const core::RecordDef dateInput;          // required "date"
extern const core::RecordDef optionalDateInput;  // optional "date"
extern const core::RecordDef taskIDInput;        // required "task_id"
extern const core::RecordDef journalIDInput;     // required "entry_id"

}  // namespace velkin::cli
