#include "install/serving.h"

// The low-level digest: EVP (and SHA256(), which goes through it) fetches a provider, which costs
// more than the whole hash of a small text at each start.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

namespace velkin::install {

std::string entityTag(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256_CTX context;
  SHA256_Init(&context);
  SHA256_Update(&context, bytes.data(), bytes.size());
  SHA256_Final(digest, &context);
  static constexpr char hex[] = "0123456789abcdef";
  std::string tag;
  tag.reserve(34);
  tag.push_back('"');
  for (int i = 0; i < 16; ++i) {
    tag.push_back(hex[digest[i] >> 4]);
    tag.push_back(hex[digest[i] & 0xf]);
  }
  tag.push_back('"');
  return tag;
}

}  // namespace velkin::install
