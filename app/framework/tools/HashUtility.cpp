/*
 * Computes SHA-1 and MD5 digests of strings, byte spans, streams and files as lowercase hex. Each
 * public call picks the algorithm and a source helper, and the helpers supply Digest with a
 * function that feeds the data in. Digest owns the OpenSSL context and runs its steps in order. A
 * failure is logged and gives "", which no successful digest can be.
 */
#include "app/framework/tools/HashUtility.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>

#include "engine/core/Log.h"

namespace {

using Ctx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Two characters per byte, high half first, with leading zeros kept: 10 becomes "0a". SHA-1 thus
// gives 40 characters and MD5 32.
std::string Hex(const unsigned char* d, unsigned int n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (unsigned int i = 0; i < n; ++i) {
    out += digits[d[i] >> 4];
    out += digits[d[i] & 0xF];
  }
  return out;
}

// Feeds `feed(ctx)` into a digest; "" when OpenSSL or the feeder fails.
template <typename Feed>
std::string Digest(const EVP_MD* md, const char* what, Feed&& feed) {
  // The smart pointer frees the context on both ways out.
  Ctx ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // Short-circuiting keeps the order: the feeder runs only on an initialised context, and the
  // digest is finished only when all data went in.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 || !feed(ctx.get()) ||
      EVP_DigestFinal_ex(ctx.get(), out, &len) != 1) {
    engine::Log::Error(std::string("HashUtility: could not hash ") + what);
    return "";
  }
  return Hex(out, len);
}

std::string OfBytes(const EVP_MD* md, const void* data, size_t size) {
  return Digest(md, "bytes", [&](EVP_MD_CTX* c) { return EVP_DigestUpdate(c, data, size) == 1; });
}

// Hashes from the stream's current position to its end and leaves it in the end-of-file state, so
// a caller must clear it before reading again.
std::string OfStream(const EVP_MD* md, std::istream& in, const std::string& what) {
  return Digest(md, what.c_str(), [&](EVP_MD_CTX* c) {
    if (!in) return false;
    char buf[64 * 1024];
    while (in) {
      in.read(buf, sizeof buf);
      std::streamsize n = in.gcount();
      // The last read usually comes up short and sets the fail bit yet still delivers bytes:
      // 100000 bytes arrive as 65536 and then 34464.
      if (n > 0 && EVP_DigestUpdate(c, buf, static_cast<size_t>(n)) != 1) return false;
    }
    // Only reaching the end counts as success; a read that broke off earlier must not yield the
    // digest of a part.
    return in.eof() && !in.bad();
  });
}

std::string OfFile(const EVP_MD* md, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Logged here with the path, before any digest is started.
  if (!in) {
    engine::Log::Error("HashUtility: cannot read " + path);
    return "";
  }
  return OfStream(md, in, path);
}

}  // namespace

std::string UtilityTool::HashUtility::StringSHA1(const std::string& str) {
  return OfBytes(EVP_sha1(), str.data(), str.size());
}
std::string UtilityTool::HashUtility::BytesSHA1(std::span<const uint8_t> buffer) {
  return OfBytes(EVP_sha1(), buffer.data(), buffer.size());
}
std::string UtilityTool::HashUtility::StreamSHA1(std::istream& stream) {
  return OfStream(EVP_sha1(), stream, "a stream");
}
std::string UtilityTool::HashUtility::FileSHA1(const std::string& filePath) {
  return OfFile(EVP_sha1(), filePath);
}

std::string UtilityTool::HashUtility::StringMD5(const std::string& str) {
  return OfBytes(EVP_md5(), str.data(), str.size());
}
std::string UtilityTool::HashUtility::BytesMD5(std::span<const uint8_t> buffer) {
  return OfBytes(EVP_md5(), buffer.data(), buffer.size());
}
std::string UtilityTool::HashUtility::StreamMD5(std::istream& stream) {
  return OfStream(EVP_md5(), stream, "a stream");
}
std::string UtilityTool::HashUtility::FileMD5(const std::string& filePath) {
  return OfFile(EVP_md5(), filePath);
}
