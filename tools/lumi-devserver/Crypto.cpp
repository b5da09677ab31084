/*
 * Produces the server's random codes and tokens, digests and password records, all as plain text.
 * HashPassword and VerifyPassword meet in Derive: the first writes its iteration count, salt and
 * hash into one "$"-separated record, and the second parses those fields and derives again with
 * them. A record therefore carries everything needed to check it apart from the password.
 */
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace devserver {

namespace {

// Used for new records only. VerifyPassword takes the count from the record, so changing this
// leaves stored passwords verifiable.
constexpr int kIterations = 60000;
constexpr size_t kSaltBytes = 16;
// Changing this makes VerifyPassword refuse existing records, since it demands a hash of exactly
// this length.
constexpr size_t kHashBytes = 32;

std::string Hex(const unsigned char* data, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

// Accepts only the lowercase digits that Hex writes. On a false return, out may hold the bytes
// decoded so far.
bool FromHex(std::string_view hex, std::vector<unsigned char>& out) {
  if (hex.size() % 2) return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

bool Derive(const std::string& password, const unsigned char* salt, size_t saltLen, int iterations,
            unsigned char* out) {
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                           static_cast<int>(saltLen), iterations, EVP_sha256(),
                           static_cast<int>(kHashBytes), out) == 1;
}

}  // namespace

std::string RandomDigits(int count) {
  std::string out;
  while (static_cast<int>(out.size()) < count) {
    unsigned char byte = 0;
    if (RAND_bytes(&byte, 1) != 1) continue;
    // Bytes 0 to 249 hold each last digit 25 times; 250 to 255 would favour 0 to 5.
    if (byte >= 250) continue;  // keeps the digits uniform
    out += static_cast<char>('0' + byte % 10);
  }
  return out;
}

std::string RandomToken() {
  unsigned char bytes[32];
  while (RAND_bytes(bytes, sizeof bytes) != 1) {
  }
  return Hex(bytes, sizeof bytes);
}

std::string Sha256Hex(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), digest, &len, EVP_sha256(), nullptr);
  return Hex(digest, len);
}

std::string HashPassword(const std::string& password) {
  unsigned char salt[kSaltBytes];
  while (RAND_bytes(salt, sizeof salt) != 1) {
  }
  unsigned char hash[kHashBytes];
  if (!Derive(password, salt, sizeof salt, kIterations, hash)) return "";
  return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + Hex(salt, sizeof salt) + "$" +
         Hex(hash, sizeof hash);
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
  std::string_view s(stored);
  constexpr std::string_view prefix = "pbkdf2-sha256$";
  if (s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  size_t a = s.find('$');
  if (a == std::string_view::npos) return false;
  size_t b = s.find('$', a + 1);
  if (b == std::string_view::npos) return false;
  int iterations = 0;
  for (char c : s.substr(0, a)) {
    // The limit is tested before the multiplication, so the result is at most 100,000,009 and fits
    // a 32-bit int.
    if (c < '0' || c > '9' || iterations > 10'000'000) return false;
    iterations = iterations * 10 + (c - '0');
  }
  std::vector<unsigned char> salt, expected;
  // An empty count field leaves iterations at 0 and fails here. The length check must precede the
  // comparison, which reads kHashBytes bytes from expected.
  if (iterations <= 0 || !FromHex(s.substr(a + 1, b - a - 1), salt) ||
      !FromHex(s.substr(b + 1), expected) || expected.size() != kHashBytes)
    return false;
  unsigned char hash[kHashBytes];
  if (!Derive(password, salt.data(), salt.size(), iterations, hash)) return false;
  return CRYPTO_memcmp(hash, expected.data(), kHashBytes) == 0;
}

}  // namespace devserver
