#include "store/refusals/detail_format.h"

#include <charconv>

#include "base/text/text.h"

namespace velkin::store {

namespace {

struct Formatted {
  std::string text;
  std::vector<ErrorRef> wrapped;
};

std::string typeName(const FormatValue& v) {
  switch (v.value().index()) {
    case 0: return "string";
    case 1: return "bool";
    case 2: return "int";
    case 3: return "float64";
    default: return "error";
  }
}

std::string plain(const FormatValue& v) {
  const auto& value = v.value();
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, r.ptr);
  }
  const ErrorRef& e = std::get<ErrorRef>(value);
  return e ? e->text() : "<nil>";
}

std::string badVerb(char verb, const FormatValue& v) {
  return std::string("%!") + verb + "(" + typeName(v) + "=" + plain(v) + ")";
}

Formatted run(std::string_view format, const std::vector<FormatValue>& values, bool wrapping) {
  Formatted out;
  out.text.reserve(format.size() + 16 * values.size());
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out.text += c;
      continue;
    }
    if (i + 1 == format.size()) {
      out.text += "%!(NOVERB)";
      break;
    }
    char verb = format[++i];
    if (verb == '%') {
      out.text += '%';
      continue;
    }
    if (next == values.size()) {
      out.text += std::string("%!") + verb + "(MISSING)";
      continue;
    }
    const FormatValue& v = values[next++];
    const auto& value = v.value();
    switch (verb) {
      case 'v':
      case 's':
        if (verb == 's' && (std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value) ||
                            std::holds_alternative<bool>(value)))
          out.text += badVerb(verb, v);
        else
          out.text += plain(v);
        break;
      case 'd':
        if (std::holds_alternative<std::int64_t>(value))
          out.text += plain(v);
        else
          out.text += badVerb(verb, v);
        break;
      case 'q':
        if (std::holds_alternative<std::string>(value) || std::holds_alternative<ErrorRef>(value))
          out.text += text::quote(plain(v));
        else
          out.text += badVerb(verb, v);
        break;
      case 'w':
        if (wrapping && std::holds_alternative<ErrorRef>(value)) {
          out.text += plain(v);
          out.wrapped.push_back(std::get<ErrorRef>(value));
        } else {
          out.text += badVerb(verb, v);
        }
        break;
      default:
        out.text += badVerb(verb, v);
    }
  }
  if (next < values.size()) {
    out.text += "%!(EXTRA ";
    for (size_t k = next; k < values.size(); ++k) {
      if (k > next) out.text += ", ";
      out.text += typeName(values[k]) + "=" + plain(values[k]);
    }
    out.text += ")";
  }
  return out;
}

}  // namespace

std::string formatDetail(std::string_view format, const std::vector<FormatValue>& values) {
  return run(format, values, false).text;
}

ErrorRef errorf(std::string_view format, const std::vector<FormatValue>& values) {
  Formatted f = run(format, values, true);
  return std::make_shared<WrappedError>(std::move(f.text), std::move(f.wrapped));
}

}  // namespace velkin::store
