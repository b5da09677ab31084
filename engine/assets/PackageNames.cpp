/*
 * Checks version and package names against a small ASCII set and percent-encodes relative paths
 * for addresses.
 */
#include "engine/assets/PackageNames.h"

#include <curl/curl.h>

namespace engine {

// Dots are allowed within a token, so "." and "..", which name folders, need their own refusal.
bool PackageNames::IsSafeToken(const std::string& token) {
  if (token.empty() || token == "." || token == ".." || token.size() > MaxTokenBytes) return false;
  for (char c : token) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string PackageNames::EscapePath(const std::string& name) {
  std::string out;
  size_t start = 0;
  while (true) {
    size_t slash = name.find('/', start);
    std::string segment =
        name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Each segment is escaped alone, because curl would encode the slashes too.
    if (char* e = curl_easy_escape(nullptr, segment.c_str(), static_cast<int>(segment.size()))) {
      out += e;
      curl_free(e);
    }
    if (slash == std::string::npos) return out;
    out += '/';
    start = slash + 1;
  }
}

}  // namespace engine
