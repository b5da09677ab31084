// Crypto: the server's secrets, all from OpenSSL. Random SMS codes and login tokens, SHA-256 for
// what is stored in place of a token or a code, and salted PBKDF2 for passwords.
#pragma once
#include <string>

namespace devserver {

// `count` decimal digits from the system's secure random source.
std::string RandomDigits(int count);
// A login token: 32 random bytes as 64 lowercase hexadecimal digits.
std::string RandomToken();
std::string Sha256Hex(const std::string& data);

// "pbkdf2-sha256$ITERATIONS$SALT$HASH" with a fresh random salt.
std::string HashPassword(const std::string& password);
// Recomputes with the stored salt and compares in constant time; a malformed record is false.
bool VerifyPassword(const std::string& password, const std::string& stored);

}  // namespace devserver
