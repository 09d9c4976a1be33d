// The store's refusal vocabulary: class errors, reasons and their classes, and the refusal error.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "store/refusals/detail_format.h"
#include "store/refusals/errors.h"

namespace velkin::store {

// The rule error: every value equals every other; it wraps errConflict, yet classes as not_possible.
class ruleError final : public Error {
 public:
  constexpr ruleError() = default;
  std::string text() const override { return "not possible"; }
  std::vector<const Error*> unwrap() const override;
  bool is(const Error& target) const override;
};

extern constinit const PlainError errInvalidInput;
extern constinit const PlainError errNotFound;
extern constinit const PlainError errConflict;
extern constinit const ruleError errNotPossible;
extern constinit const PlainError errNotAllowed;
extern constinit const PlainError errWorkspaceBusy;

// A value of a refusal's data.
struct DataValue;
// A list: cut to the reason's limit.
struct DataList {
  std::vector<DataValue> items;
  bool operator==(const DataList&) const;
};
// A fixed-length array: never cut.
struct DataArray {
  std::vector<DataValue> items;
  bool operator==(const DataArray&) const;
};
struct DataMap {
  // Out of line, where DataValue is complete: the members' pairs need it.
  DataMap();
  DataMap(const DataMap&);
  DataMap(DataMap&&) noexcept;
  DataMap& operator=(const DataMap&);
  DataMap& operator=(DataMap&&) noexcept;
  ~DataMap();
  std::vector<std::pair<std::string, DataValue>> members;
  bool operator==(const DataMap&) const;
};
struct DataValue {
  std::variant<std::monostate, bool, std::int64_t, double, std::string, DataList, DataArray, DataMap> v;
  bool operator==(const DataValue&) const = default;
};

using ErrorData = std::map<std::string, DataValue, std::less<>>;

class refusal final : public Error {
 public:
  refusal(ErrorRef class_, std::string reason, ErrorData data, std::string text)
      : class_(std::move(class_)), reason(std::move(reason)), data(std::move(data)), text_(std::move(text)) {}
  std::string text() const override { return text_; }
  std::vector<const Error*> unwrap() const override { return {class_.get()}; }

  const ErrorRef class_;
  const std::string reason;
  const ErrorData data;

 private:
  std::string text_;
};

// Reason to class word; filled by buildReasonClasses.
extern std::map<std::string, std::string, std::less<>> reasonClasses;
// Reason to how many items a list of its data keeps (others keep 20); filled by buildRefusalListLimits.
extern std::map<std::string, int, std::less<>> refusalListLimits;

void buildRefusalListLimits();
void buildReasonClasses();

// The class word of an error by its chain, or the empty text.
std::string classOf(const Error* error);
inline std::string classOf(const ErrorRef& error) { return classOf(error.get()); }

// A refusal on the class error for the reason; panics when the reason is not one of the class.
ErrorRef classified(const ErrorRef& classError, std::string_view reason, const ErrorData& data,
                    std::string_view format, const std::vector<FormatValue>& values = {});
ErrorRef refuse(const ErrorRef& classError, std::string_view reason, const ErrorData& data, std::string_view format,
                const std::vector<FormatValue>& values = {});
// "invalid input: " and the formatted detail, wrapping errInvalidInput.
ErrorRef invalid(std::string_view format, const std::vector<FormatValue>& values = {});
// A copy of the data with each list cut to the reason's limit.
ErrorData boundedData(std::string_view reason, const ErrorData& data);

}  // namespace velkin::store
