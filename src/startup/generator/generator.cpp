// catalogue-generator OUTPUT: runs the start-up steps with the builders, as a start did before the
// catalogues were compiled in, and writes the composed catalogues (the guidance templates, the
// install script's facts, the e-mail kinds, the store's) as a C++ source of constant data (one text
// pool and tables of offsets into it) for the program. A failed check is reported with its stack
// and ends with 2, so the build stops and no program carries a catalogue that failed its check.
// An unchanged output is left untouched, so nothing downstream is rebuilt.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "guidance/guidance.h"
#include "guidance/texts.h"
#include "install/cli_install.h"
#include "mail/kind.h"
#include "startup/startup.h"
#include "store/registry/registry.h"

namespace {

using namespace velkin;

// Gathers the texts in one run of bytes and hands out offsets into it. Only whole texts are
// shared: adding "ab", "abc" and "ab" again gives 0, 2 and 0, with "ababc" as the bytes. Nothing
// separates the texts, so an offset is of use only together with the text's size.
class pool {
 public:
  // The offset of the text in the pool; a text seen before is not added again.
  uint32_t add(std::string_view s) {
    // The offset is taken before the append, so it is the end of the bytes so far and the start of
    // the new text. It is 32 bits wide, as in textRef.
    auto [it, added] = offsets_.try_emplace(std::string(s), static_cast<uint32_t>(bytes_.size()));
    if (added) bytes_.append(s);
    return it->second;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::unordered_map<std::string, uint32_t> offsets_;
};

// The bytes as C++ string literals, a line break in the text ending a source line.
void writeLiterals(std::string& out, std::string_view bytes) {
  static const char digits[] = "01234567";
  out += "    \"";
  size_t column = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Unsigned, so that a byte from 0x80 up gives a digit index from 0 to 7 and not a negative
    // one.
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // The question mark is escaped too, so that two in a row cannot begin a trigraph.
    if (c == '"' || c == '\\' || c == '?') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += '\\';
      // Three octal digits are written each time, because an octal escape ends after three and a
      // digit that follows in the text stays out of it. Byte 0xE9, which is 233, gives 3, 5 and 1,
      // so \351.
      out += digits[c >> 6];
      out += digits[(c >> 3) & 7];
      out += digits[c & 7];
    }
    // The column counts bytes of the text, not characters written, so a source line with escapes
    // can be longer than 160. The compiler joins the adjacent literals again.
    if (++column >= 160 || c == '\n') {
      if (i + 1 < bytes.size()) out += "\"\n    \"";
      column = 0;
    }
  }
  out += "\"";
}

// The tables' rows as C++ aggregate initialisers.
std::string refFields(pool& texts, std::string_view s) {
  // Without braces, since table() puts a pair around each row; ref() adds them where a textRef is
  // one field within a row.
  return std::to_string(texts.add(s)) + ", " + std::to_string(s.size());
}
std::string ref(pool& texts, std::string_view s) {
  std::string out(1, '{');
  out += refFields(texts, s);
  out += '}';
  return out;
}

std::string table(std::string_view type, std::string_view name, const std::vector<std::string>& rows) {
  std::string out = "const ";
  out.append(type).append(" ").append(name).append("[] = {\n");
  for (const std::string& row : rows) out.append("    {").append(row).append("},\n");
  if (rows.empty()) out += "    {},\n";  // an array needs an element; the count says none
  return out + "};\n";
}

// The header declares the arrays without a length, so a reader can learn the number of rows only
// from such a constant.
std::string count(std::string_view name, size_t n) {
  std::string out = "const size_t ";
  out.append(name).append(" = ").append(std::to_string(n)).append(";\n");
  return out;
}

// The tables are gathered in a string of their own while the pool fills up. The pool stands first
// in the output but can be written only when the last text has been added.
std::string source() {
  pool texts;
  std::string tables;

  // This vector shares its name with the namespace; a name before :: is looked up among namespaces
  // and types only, so store::catalogueValues() still works.
  std::vector<std::string> store;
  size_t textBytes = 0;
  for (const store::CatalogueValue& v : store::catalogueValues()) {
    // The fields follow the order of storeEntry. A missing key is written as an empty text, and
    // the last field keeps the difference.
    store.push_back(ref(texts, v.name) + ", " + ref(texts, v.key.value_or("")) + ", " + ref(texts, v.text) + ", " +
                    ref(texts, v.context) + ", " + std::to_string(static_cast<int>(v.kind)) + ", " +
                    (v.key ? "true" : "false"));
    textBytes += v.text.size();
  }
  tables += table("storeEntry", "storeEntries", store) + count("storeEntryCount", store.size()) +
            count("storeTextBytes", textBytes) + "\n";

  std::vector<std::string> templates, lines, gaps;
  const std::pair<std::string_view, std::pair<std::string_view, const guidance::template_*>> parsed[] = {
      {"morning", {guidance::morningText, &guidance::morningTemplate()}},
      {"evening", {guidance::eveningText, &guidance::eveningTemplate()}},
  };
  for (const auto& [name, source] : parsed) {
    const guidance::template_& t = *source.second;
    templates.push_back(ref(texts, name) + ", " + ref(texts, source.first) + ", " + std::to_string(lines.size()) +
                        ", " + std::to_string(t.lines.size()) + ", " + std::to_string(gaps.size()) + ", " +
                        std::to_string(t.gaps.size()));
    for (const guidance::templateLine& l : t.lines)
      lines.push_back(ref(texts, l.text) + ", " + ref(texts, l.condition) + ", " + ref(texts, l.gap));
    for (const std::string& g : t.gaps) gaps.push_back(refFields(texts, g));
  }
  tables += table("templateEntry", "templateEntries", templates) + count("templateEntryCount", templates.size()) +
            table("templateLineEntry", "templateLineEntries", lines) + table("textRef", "templateGapEntries", gaps) +
            "\n";

  std::vector<std::string> kinds, blocks, mailLines, spans;
  // Writes the line's row before its spans, so that the size of spans is the index of its first
  // one. With 7 spans so far, a line of 2 gets the row "7, 2" and fills rows 7 and 8. The result
  // is the line's own index.
  auto addLine = [&](const mail::line& l) {
    mailLines.push_back(std::to_string(spans.size()) + ", " + std::to_string(l.size()));
    for (const mail::span& s : l) spans.push_back(std::to_string(static_cast<int>(s.field)) + ", " + ref(texts, s.text));
    return mailLines.size() - 1;
  };
  for (const mail::Kind& k : mail::mailKinds()) {
    const size_t subject = addLine(k.template_.subject), firstBlock = blocks.size();
    for (const mail::block& b : k.template_.blocks) {
      const size_t firstLine = mailLines.size();
      for (const mail::line& l : b) addLine(l);
      blocks.push_back(std::to_string(firstLine) + ", " + std::to_string(b.size()));
    }
    // The order is that of mailKindEntry, since the row initialises it by position.
    kinds.push_back(ref(texts, k.Code) + ", " + ref(texts, k.Audience) + ", " + ref(texts, k.Class) + ", " +
                    (k.SendBy.AtPurge ? "true" : "false") + ", " + std::to_string(k.SendBy.After.count()) + ", " +
                    std::to_string(k.Version) + ", " + std::to_string(subject) + ", " + std::to_string(firstBlock) +
                    ", " + std::to_string(k.template_.blocks.size()));
  }
  tables += table("mailKindEntry", "mailKindEntries", kinds) + count("mailKindEntryCount", kinds.size()) +
            table("mailBlockEntry", "mailBlockEntries", blocks) + table("mailLineEntry", "mailLineEntries", mailLines) +
            table("mailSpanEntry", "mailSpanEntries", spans) + "\n";

  tables.append("const textRef installScriptText = ").append(ref(texts, install::installScript())).append(";\n");
  tables.append("const textRef installScriptETag = ").append(ref(texts, install::scriptETag())).append(";\n");
  tables.append("const int64_t installScriptModified = ")
      .append(std::to_string(install::scriptModTime().time_since_epoch().count()))
      .append(";\n\n");

  // The include does more than name the types: a const object at namespace scope is local to its
  // source file unless an earlier declaration made it extern, and the header holds those
  // declarations.
  std::string out =
      "// Written by catalogue-generator from the builders when the program is built.\n"
      "#include \"startup/compiled/compiled_tables.h\"\n\n"
      "namespace velkin::startup::compiled {\n\n"
      "const char pool[] =\n";
  writeLiterals(out, texts.bytes());
  out += ";\n\n" + tables;
  out += "}  // namespace velkin::startup::compiled\n";
  return out;
}

// A file that cannot be opened counts as different, so a first run writes its output.
bool sameAsFile(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream was;
  was << in.rdbuf();
  return was.str() == text;
}

}  // namespace

// Ends with 0 when the output is written or already right, 1 when it cannot be written or moved,
// and 2 for wrong arguments or a failed check.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: catalogue-generator OUTPUT\n");
    return 2;
  }
  const std::string path = argv[1];
  // Must come before the build, as source() reads the kept values afterwards.
  store::keepCatalogueValues();
  if (!startup::buildCataloguesOrReport(2)) return 2;
  const std::string text = source();
  if (sameAsFile(path, text)) return 0;
  // The text goes to a neighbouring file and is then renamed over the output, so a run broken off
  // while writing leaves the former output whole.
  const std::string partial = path + ".partial";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here brings out a write error, such as a full disk, while the old output is still
    // in place.
    if (!out.flush()) {
      std::fprintf(stderr, "catalogue-generator: cannot write %s\n", partial.c_str());
      return 1;
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "catalogue-generator: cannot move %s into place\n", partial.c_str());
    return 1;
  }
  return 0;
}
