#include "install/serving.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace velkin::install {

std::string entityTag(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1 || size < 16)
    throw std::runtime_error("SHA-256 is not available");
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
