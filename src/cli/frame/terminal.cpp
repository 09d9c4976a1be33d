/*
 * Tells whether a stream is a terminal by checking that its descriptor is a character device,
 * unless a reader gives its own answer first.
 */
#include <sys/stat.h>

#include "cli/frame/output.h"

namespace velkin::cli {

namespace {

bool characterDevice(int fd) {
  struct stat st {};
  return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

bool isTerminal(const base::Writer& out) { return characterDevice(out.fd()); }

bool stdinTerminal(const base::Reader& in) {
  if (auto says = in.terminal()) return *says;
  return characterDevice(in.fd());
}

}  // namespace velkin::cli
