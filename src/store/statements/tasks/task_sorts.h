// The orders of the task list with their keyset cursors. The texts hold markers: {t} the task
// table's name (no dot), {la} the last-activity row, and the cursor values {at}, {due}, {id}, which
// only ever become bound parameters.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/fragments/list_columns.h"
#include "store/statements/tasks/task_row.h"

namespace velkin::store {

struct taskSort {
  std::string order;    // the ORDER BY list
  std::string after;    // keeps the rows after the cursor
  std::string carried;  // a comma and the order's leading value, for the select list; may be empty
  std::function<std::string(bool)> joinSQL;  // placed after the FROM of the tasks table
  std::vector<cursorKey> kinds;              // of each cursor value, in cursor order
  std::function<std::vector<std::string>(const TaskRow&)> keys;  // the cursor values of a page's last row
};

// "" and "created", "newest", "due", "last_activity"; filled by buildTaskSorts.
extern std::map<std::string, taskSort, std::less<>> taskSorts;

// Needs the task list's work rules; idempotent.
void buildTaskSorts();

// The order with {t} and {la} filled in.
std::string sortOrder(const taskSort& s, std::string_view table);
// The keyset condition with {t} and {la} filled in, and each cursor marker the next positional
// parameter from `first` on: the values of `kinds` in their order, then the id.
std::string sortAfter(const taskSort& s, std::string_view table, int first);
// A page of the task list in the order, of the rows $1 reads: the columns, then the carried value;
// the cursor from $2 on ($2 NULL for the first page), the page size last.
std::string taskSortPage(const taskSort& s, bool flag, std::string_view columns);

}  // namespace velkin::store
