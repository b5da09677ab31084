// Sha256: SHA-256 digests (OpenSSL EVP) as 64 lowercase hexadecimal digits, of bytes, of a file
// read in blocks, or fed piece by piece.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace engine {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, size_t size);
  // The digest of everything fed so far; the object is spent afterwards.
  std::string FinishHex();

  static std::string OfBytes(const void* data, size_t size);
  static std::string OfText(const std::string& text) { return OfBytes(text.data(), text.size()); }
  // The digest of a file's content; `size` (when given) receives its length in bytes.
  static Result<std::string> OfFile(const std::string& path, uint64_t* size = nullptr);
  static bool IsHexDigest(const std::string& text);

 private:
  void* _ctx;  // EVP_MD_CTX
};

}  // namespace engine
