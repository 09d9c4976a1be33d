/*
 * Records the call stack when a Panic is constructed and prints it on request. The constructor
 * stores only raw return addresses; names are looked up later, in writeStack, which combines
 * dladdr for the object file with libbacktrace for the function.
 */
#include "base/panic/panic.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <memory>

#include VELKIN_BACKTRACE_HEADER

namespace velkin::base {

namespace {

// What the symbol table says of one return address.
struct Symbol {
  std::string name;
  uintptr_t offset = 0;
};

void ignoreError(void*, const char*, int) {}

void onSymbol(void* data, uintptr_t pc, const char* name, uintptr_t start, uintptr_t) {
  // Without a name the Symbol stays empty, and writeStack falls back to the offset within the
  // object.
  if (!name) return;
  auto* symbol = static_cast<Symbol*>(data);
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free. Names it cannot demangle,
  // such as those of C functions, are kept as they are.
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
  symbol->name = status == 0 && plain ? plain.get() : name;
  symbol->offset = pc - start;
}

std::string hex(uintptr_t n) {
  // Room for 0x and two digits a byte; to_chars writes no terminator, so its end pointer bounds
  // the string.
  char digits[2 + 2 * sizeof n] = {'0', 'x'};
  return std::string(digits, std::to_chars(digits + 2, std::end(digits), n, 16).ptr);
}

// Reads the symbol tables of the program and its libraries on first use, not at start.
backtrace_state* symbolTables() {
  static backtrace_state* state = backtrace_create_state(nullptr, 1, ignoreError, nullptr);
  return state;
}

}  // namespace

// The stack has to be taken here, before the throw unwinds it.
Panic::Panic(const std::string& text) : std::runtime_error(text) { depth_ = ::backtrace(frames_, maxFrames); }

void Panic::writeStack(int fd) const {
  // One frame a line, as backtrace_symbols_fd writes them: object(function+offset) [address].
  backtrace_state* state = symbolTables();
  std::string lines;
  for (int i = 0; i < depth_; ++i) {
    const auto pc = reinterpret_cast<uintptr_t>(frames_[i]);
    Dl_info object{};
    const bool known = ::dladdr(frames_[i], &object) != 0 && object.dli_fname;
    Symbol symbol;
    if (state) backtrace_syminfo(state, pc, onSymbol, ignoreError, &symbol);
    lines += known ? object.dli_fname : "";
    lines += '(';
    if (!symbol.name.empty()) {
      lines += symbol.name;
      lines += '+';
      lines += hex(symbol.offset);
    } else if (known) {
      lines += '+';
      lines += hex(pc - reinterpret_cast<uintptr_t>(object.dli_fbase));
    }
    lines += ") [";
    lines += hex(pc);
    lines += "]\n";
  }
  std::string_view rest = lines;
  while (!rest.empty()) {
    // write may take only part of the text, so the loop goes on with the remainder and gives up on
    // an error.
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n <= 0) return;
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

void panic(const std::string& text) { throw Panic(text); }

}  // namespace velkin::base
