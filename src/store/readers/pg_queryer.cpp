/*
 * Runs statements through libpq and decodes the binary results into typed destinations. Query
 * sends a statement and takes its first result, pgRows steps through the rest one row at a time,
 * and scanColumn chooses a decoder by the type of the destination. The connection takes one
 * statement at a time, so a row set has to be read to its end or closed before the next query.
 * Failures are returned as ErrorRef values, null meaning success.
 */
#include "store/readers/pg_queryer.h"

#include <cstring>

#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

// Type ids of the server's built-in types.
constexpr Oid boolOid = 16, nameOid = 19, int8Oid = 20, int2Oid = 21, int4Oid = 23, textOid = 25, bpcharOid = 1042,
              varcharOid = 1043, textArrayOid = 1009, timestamptzOid = 1184;

// Seconds from 1970-01-01 to 2000-01-01, where the server counts its instants from.
constexpr std::int64_t serverEpoch = 946684800;

ErrorRef failure(std::string text) { return std::make_shared<WrappedError>(std::move(text), std::vector<ErrorRef>{}); }

std::string serverMessage(PGconn* conn, const PGresult* r) {
  // With no result at hand, the message is taken from the connection. The loop below trims the
  // line end that libpq puts after its messages.
  std::string m = r != nullptr ? PQresultErrorMessage(r) : PQerrorMessage(conn);
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return m.empty() ? std::string("the server gave no result") : m;
}

std::uint64_t bigEndian(const char* p, size_t n) {
  std::uint64_t v = 0;
  // The cast to unsigned char keeps a byte above 127 from being sign-extended over the higher
  // bits. The bytes 01 02 give 258.
  for (size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

template <typename Int>
Int signedValue(const char* p) {
  using U = std::make_unsigned_t<Int>;
  // The value is first cut to the unsigned type of the same width, so that the top bit becomes the
  // sign: FF FF read as 16 bits is 65535 and then -1.
  return static_cast<Int>(static_cast<U>(bigEndian(p, sizeof(Int))));
}

bool textType(Oid t) { return t == textOid || t == varcharOid || t == bpcharOid || t == nameOid; }

// A view of one cell. The data and the name point into the PGresult, so a Cell must not be used
// after that result is cleared.
struct Cell {
  Oid type;
  const char* data;
  int length;
  std::string_view name;
};

ErrorRef wrongType(const Cell& c, std::string_view into) {
  return failure(cat("cannot scan column ", c.name, " (type ", std::to_string(c.type), ") into ", into));
}

ErrorRef readText(const Cell& c, std::string& into) {
  if (!textType(c.type)) return wrongType(c, "text");
  into.assign(c.data, static_cast<size_t>(c.length));
  return nullptr;
}

ErrorRef readBool(const Cell& c, bool& into) {
  if (c.type != boolOid || c.length != 1) return wrongType(c, "a boolean");
  into = c.data[0] != 0;
  return nullptr;
}

// A column may be narrower than its destination but not wider: an int4 fits a 64-bit integer,
// while an int8 into 32 bits is refused, so no value is cut.
template <typename Int>
ErrorRef readInteger(const Cell& c, Int& into) {
  if (c.type == int2Oid && c.length == 2) {
    into = signedValue<std::int16_t>(c.data);
    return nullptr;
  }
  if (c.type == int4Oid && c.length == 4 && sizeof(Int) >= 4) {
    into = static_cast<Int>(signedValue<std::int32_t>(c.data));
    return nullptr;
  }
  if (c.type == int8Oid && c.length == 8 && sizeof(Int) >= 8) {
    into = static_cast<Int>(signedValue<std::int64_t>(c.data));
    return nullptr;
  }
  return wrongType(c, cat("a ", std::to_string(sizeof(Int) * 8), "-bit integer"));
}

ErrorRef readTime(const Cell& c, base::Timestamp& into) {
  if (c.type != timestamptzOid || c.length != 8) return wrongType(c, "an instant");
  std::int64_t micros = signedValue<std::int64_t>(c.data);
  // The server sends infinity and -infinity as the two extreme values, which have no place in a
  // Timestamp.
  if (micros == INT64_MAX || micros == INT64_MIN) return failure(cat("column ", c.name, " holds an infinite instant"));
  std::int64_t seconds = micros / 1000000, rest = micros % 1000000;
  // Division rounds toward zero, so an instant before 2000 can leave a negative rest. For -1
  // microsecond, 0 seconds and -1 become -1 second and 999999, that is 946684799 seconds and
  // 999999000 nanoseconds.
  if (rest < 0) {
    rest += 1000000;
    --seconds;
  }
  into.seconds = serverEpoch + seconds;
  into.nanos = static_cast<std::int32_t>(rest * 1000);
  return nullptr;
}

// A one-dimensional text array (or an empty one) without NULL elements.
ErrorRef readTextArray(const Cell& c, std::vector<std::string>& into) {
  if (c.type != textArrayOid || c.length < 12) return wrongType(c, "a list of text");
  const char* p = c.data;
  const char* end = c.data + c.length;
  std::int32_t dims = signedValue<std::int32_t>(p);
  p += 12;  // dimensions, the NULL flag, the element type
  into.clear();
  // An empty array is sent with no dimensions and ends after the header, so there is no count to
  // read.
  if (dims == 0) return nullptr;
  if (dims != 1 || end - p < 8) return failure(cat("column ", c.name, " is not a list of one dimension"));
  std::int32_t count = signedValue<std::int32_t>(p);
  p += 8;  // the size and the lower bound
  // An element is a 4-byte length followed by its bytes, and a negative length stands for NULL.
  // Both lengths are checked against the end of the cell before the bytes are touched.
  for (std::int32_t i = 0; i < count; ++i) {
    if (end - p < 4) return failure(cat("column ", c.name, " holds a cut-off list"));
    std::int32_t n = signedValue<std::int32_t>(p);
    p += 4;
    if (n < 0) return failure(cat("cannot scan a NULL element of column ", c.name, " into text"));
    if (end - p < n) return failure(cat("column ", c.name, " holds a cut-off list"));
    into.emplace_back(p, static_cast<size_t>(n));
    p += n;
  }
  return nullptr;
}

template <typename T>
struct isOptional : std::false_type {};
template <typename T>
struct isOptional<std::optional<T>> : std::true_type {};

// Whatever is not named here goes to readInteger, so a new destination type that is not an integer
// needs its own branch before the last one.
template <typename T>
ErrorRef readValue(const Cell& c, T& into) {
  if constexpr (std::is_same_v<T, std::string>) return readText(c, into);
  else if constexpr (std::is_same_v<T, bool>) return readBool(c, into);
  else if constexpr (std::is_same_v<T, base::Timestamp>) return readTime(c, into);
  else if constexpr (std::is_same_v<T, std::vector<std::string>>) return readTextArray(c, into);
  else return readInteger(c, into);
}

// A session of single-row results: the first result is taken when the statement is sent, so a
// statement the server refuses fails the query itself.
class pgRows final : public rowSet {
 public:
  pgRows(PGconn* conn, PGresult* first) : conn_(conn), current_(first) {}
  ~pgRows() override { Close(); }

  bool Next() override {
    if (closed_) return false;
    // The first call hands out the result that Query already took. Fetching here as well would
    // lose the first row.
    if (pending_) {
      pending_ = false;
    } else {
      // The previous row is released before the next is fetched, so pointers into it end with this
      // call.
      PQclear(current_);
      current_ = PQgetResult(conn_);
    }
    if (current_ == nullptr) return finish(nullptr);
    switch (PQresultStatus(current_)) {
      // In single-row mode each row comes as a result of its own, and an empty PGRES_TUPLES_OK
      // marks the end. An error after some rows arrives as another status, and its message is read
      // before finish clears the result.
      case PGRES_SINGLE_TUPLE: return true;
      case PGRES_TUPLES_OK:
      case PGRES_COMMAND_OK: return finish(nullptr);
      default: return finish(failure(serverMessage(conn_, current_)));
    }
  }

  ErrorRef Scan(std::span<const Destination> destinations) override {
    if (closed_ || current_ == nullptr || PQresultStatus(current_) != PGRES_SINGLE_TUPLE) return ref(errNoRows);
    int columns = PQnfields(current_);
    if (static_cast<size_t>(columns) != destinations.size())
      return failure(cat("the row has ", std::to_string(columns), " columns and the scan ",
                         std::to_string(destinations.size()), " destinations"));
    // The scan stops at the first column that fails, and the destinations before it keep the
    // values just read.
    for (int i = 0; i < columns; ++i)
      if (ErrorRef e = scanColumn(current_, 0, i, destinations[static_cast<size_t>(i)])) return e;
    return nullptr;
  }

  void Close() override {
    if (closed_) return;
    // Closing can be asked for by finish, by the owner and by the destructor, so the flag makes
    // later calls do nothing and the result is cleared once.
    closed_ = true;
    PQclear(current_);
    current_ = nullptr;
    // The rest of the results must be read before the connection takes another statement.
    while (PGresult* r = PQgetResult(conn_)) PQclear(r);
  }

  ErrorRef Err() const override { return err_; }

 private:
  bool finish(ErrorRef error) {
    // The first error is kept, and Close does not reset it, so Err still gives it after the row
    // set has ended.
    if (error && !err_) err_ = std::move(error);
    Close();
    return false;
  }

  // The connection is borrowed and has to outlive the row set, whose destructor may still read
  // from it. The current result is owned.
  PGconn* conn_;
  PGresult* current_;
  bool pending_ = true;
  bool closed_ = false;
  ErrorRef err_;
};

// The first row of a row set, then the row set closed.
class pgRow final : public scanner {
 public:
  explicit pgRow(QueryResult q) : q_(std::move(q)) {}
  ErrorRef Scan(std::span<const Destination> destinations) override {
    // QueryRow has no error of its own to return, so a failed query shows up at this point.
    if (q_.error) return q_.error;
    closeOnExit closing(*q_.rows);
    if (!q_.rows->Next()) {
      // No row can mean a failure or an empty result; the error goes first so that a failure is
      // not reported as errNoRows.
      if (ErrorRef e = q_.rows->Err()) return e;
      return ref(errNoRows);
    }
    return q_.rows->Scan(destinations);
  }

 private:
  QueryResult q_;
};

}  // namespace

ErrorRef scanColumn(PGresult* result, int row, int column, const Destination& destination) {
  Cell c{PQftype(result, column), PQgetvalue(result, row, column), PQgetlength(result, row, column),
         PQfname(result, column)};
  // NULL has to be asked for separately, because libpq gives it as an empty value of length 0,
  // just like an empty text.
  bool null = PQgetisnull(result, row, column) != 0;
  return std::visit(
      [&](auto* into) -> ErrorRef {
        using T = std::remove_pointer_t<decltype(into)>;
        if constexpr (isOptional<T>::value) {
          if (null) {
            into->reset();
            return nullptr;
          }
          // Decoding goes into a temporary, so a failed read leaves the caller's optional as it
          // was.
          typename T::value_type v{};
          if (ErrorRef e = readValue(c, v)) return e;
          *into = std::move(v);
          return nullptr;
        } else {
          if (null) return failure(cat("cannot scan NULL of column ", c.name, " into a value that must be there"));
          return readValue(c, *into);
        }
      },
      destination);
}

QueryResult pgQueryer::Query(const base::Context& ctx, std::string_view sql, const std::vector<Argument>& args) {
  // The context is looked at once, before anything is sent.
  if (ctx.done()) return {nullptr, failure("the query was canceled before it was sent")};
  std::vector<const char*> values;
  values.reserve(args.size());
  // The pointers refer to the strings in args, which stay in place during the call. An absent
  // argument is passed as a null pointer, which libpq sends as SQL NULL.
  for (const Argument& a : args) values.push_back(a ? a->c_str() : nullptr);
  std::string text(sql);
  // The parameters go as text with their types left to the server. The final 1 asks for binary
  // results, which all the decoders above depend on.
  if (PQsendQueryParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                        nullptr, 1) == 0)
    return {nullptr, failure(serverMessage(conn_, nullptr))};
  // libpq accepts this mode only right after the send and before the first result is fetched.
  PQsetSingleRowMode(conn_);
  PGresult* first = PQgetResult(conn_);
  ExecStatusType status = first == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(first);
  if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    // The message is copied out before the result holding it is cleared. The remaining results are
    // then read off, so that the connection can take the next statement.
    ErrorRef e = failure(serverMessage(conn_, first));
    PQclear(first);
    while (PGresult* r = PQgetResult(conn_)) PQclear(r);
    return {nullptr, e};
  }
  // From here the row set owns the first result and clears it.
  return {std::make_unique<pgRows>(conn_, first), nullptr};
}

std::unique_ptr<scanner> pgQueryer::QueryRow(const base::Context& ctx, std::string_view sql,
                                             const std::vector<Argument>& args) {
  return std::make_unique<pgRow>(Query(ctx, sql, args));
}

}  // namespace velkin::store
