/*
 * Feeds bytes through an OpenSSL digest context and spells the result in hexadecimal. OfBytes and
 * OfFile each run a fresh object through Update and then FinishHex, which finalises the context.
 */
#include "engine/assets/Sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <vector>

namespace engine {

Sha256::Sha256() : _ctx(EVP_MD_CTX_new()) {
  EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(_ctx), EVP_sha256(), nullptr);
}

Sha256::~Sha256() {
  EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(_ctx));
}

void Sha256::Update(const void* data, size_t size) {
  if (size > 0) EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(_ctx), data, size);
}

std::string Sha256::FinishHex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(_ctx), digest, &length);
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first, so a byte reads as usual: 0x3a gives '3', then 'a'.
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

std::string Sha256::OfBytes(const void* data, size_t size) {
  Sha256 h;
  h.Update(data, size);
  return h.FinishHex();
}

Result<std::string> Sha256::OfFile(const std::string& path, uint64_t* size) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Result<std::string>::Fail("cannot open " + path);
  Sha256 h;
  std::vector<char> buffer(256 * 1024);
  uint64_t total = 0;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) {
    h.Update(buffer.data(), n);
    total += n;
  }
  // fread returns 0 at the end of the file and on an error alike. Asking ferror, before fclose
  // ends the stream, keeps a partly read file from getting a digest.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return Result<std::string>::Fail("cannot read " + path);
  if (size) *size = total;
  return h.FinishHex();
}

// Uppercase digits are refused, matching the lowercase that FinishHex writes.
bool Sha256::IsHexDigest(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace engine
