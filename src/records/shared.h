// Records shared by the tool input records of every noun: the work-session argument embedded in most
// writes, one person to share work with, and the pair of days a review adjusts.
#pragma once

#include <span>

#include "records/record.h"

namespace velkin::core::records {

// Embedded, last, in most writes; also the whole input of a few tools.
extern const RecordDef WorkSessionArg;
// The elements of every share_with list.
extern const RecordDef AccessShare;
// Inclusive first and last day; the value of a review's adjustment_window.
extern const RecordDef Window;

// The shared records that are no tool input of their own: AccessShare, Window.
std::span<const RecordDef* const> sharedNestedRecords();

}  // namespace velkin::core::records
