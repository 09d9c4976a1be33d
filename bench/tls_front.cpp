// Serves a local plain server over TLS for the benchmarks: makes a certificate authority and a
// certificate for 127.0.0.1, writes the authority into a hashed trust folder, prints the https
// port and the folder, and serves until its standard input closes.
// Usage: tls_front BACKEND_PORT
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "base/http/tls_test_server.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  velkin::http::testing::TestPki pki({"127.0.0.1"});
  velkin::http::testing::TlsFront front(std::atoi(argv[1]), pki.certFile, pki.keyFile);
  std::printf("%d %s\n", front.port(), pki.hashedDir.c_str());
  std::fflush(stdout);
  char c;
  while (::read(0, &c, 1) > 0) {
  }
  return 0;
}
