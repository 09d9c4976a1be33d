// catalogue-generator OUTPUT: runs the start-up steps with the builders, as a start did before the
// catalogues were compiled in, and writes the store's catalogue as a C++ source of constant data
// (a text pool and a table of offsets) for the program. A failed check is reported with its stack
// and ends with 2, so the build stops and no program carries a catalogue that failed its check.
// An unchanged output is left untouched, so nothing downstream is rebuilt.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "startup/startup.h"
#include "store/registry.h"

namespace {

using namespace velkin;

class pool {
 public:
  // The offset of the text in the pool; a text seen before is not added again.
  uint32_t add(std::string_view s) {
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
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '"' || c == '\\' || c == '?') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += '\\';
      out += digits[c >> 6];
      out += digits[(c >> 3) & 7];
      out += digits[c & 7];
    }
    if (++column >= 160 || c == '\n') {
      if (i + 1 < bytes.size()) out += "\"\n    \"";
      column = 0;
    }
  }
  out += "\"";
}

std::string source() {
  pool texts;
  std::string entries;
  size_t textBytes = 0;
  const auto& values = store::catalogueValues();
  for (const store::CatalogueValue& v : values) {
    const uint32_t name = texts.add(v.name), key = texts.add(v.key.value_or("")), text = texts.add(v.text),
                   context = texts.add(v.context);
    textBytes += v.text.size();
    entries += "    {" + std::to_string(name) + ", " + std::to_string(v.name.size()) + ", " + std::to_string(key) +
               ", " + std::to_string(v.key ? v.key->size() : 0) + ", " + std::to_string(text) + ", " +
               std::to_string(v.text.size()) + ", " + std::to_string(context) + ", " +
               std::to_string(v.context.size()) + ", " + std::to_string(static_cast<int>(v.kind)) + ", " +
               (v.key ? "true" : "false") + "},\n";
  }
  std::string out =
      "// Written by catalogue-generator from the store's builders when the program is built.\n"
      "#include \"startup/compiled/compiled_store.h\"\n\n"
      "namespace velkin::startup::compiled {\n\n"
      "const char storePool[] =\n";
  writeLiterals(out, texts.bytes());
  out += ";\n\nconst storeEntry storeEntries[] = {\n" + entries + "};\n\n";
  out += "const size_t storeEntryCount = " + std::to_string(values.size()) + ";\n";
  out += "const size_t storeTextBytes = " + std::to_string(textBytes) + ";\n\n";
  out += "}  // namespace velkin::startup::compiled\n";
  return out;
}

bool sameAsFile(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream was;
  was << in.rdbuf();
  return was.str() == text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: catalogue-generator OUTPUT\n");
    return 2;
  }
  const std::string path = argv[1];
  store::keepCatalogueValues();
  if (!startup::buildCataloguesOrReport(2)) return 2;
  const std::string text = source();
  if (sameAsFile(path, text)) return 0;
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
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
