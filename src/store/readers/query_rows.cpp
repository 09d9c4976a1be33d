/*
 * Defines the no-rows error, constant-initialized so that it is ready before dynamic
 * initialization.
 */
#include "store/readers/query_rows.h"

namespace velkin::store {

constinit const PlainError errNoRows("no rows in result set");

}  // namespace velkin::store
