// Input records of documents.
#pragma once

#include <span>

#include "records/record.h"

namespace velkin::core::records {

extern const RecordDef DocumentListInput;       // list_documents
extern const RecordDef DocumentReadInput;       // get_document
extern const RecordDef DocumentCreateInput;     // create_document
extern const RecordDef DocumentUpdateInput;     // update_document
extern const RecordDef DocumentAppendInput;     // append_to_document
extern const RecordDef DocumentReplaceInput;    // replace_in_document
extern const RecordDef DocumentArchiveInput;    // set_document_archived
extern const RecordDef DocumentBelongingInput;  // set_document_belonging
extern const RecordDef DocumentChangeQuery;     // list_document_changes
extern const RecordDef DocumentRevertInput;     // revert_document
extern const RecordDef DocumentPlaceInput;      // nested

// The records in their order: the tool inputs, and the records nested in them.
std::span<const RecordDef* const> documentInputRecords();
std::span<const RecordDef* const> documentNestedRecords();

}  // namespace velkin::core::records
