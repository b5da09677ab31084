/*
 * Takes an address apart by scheme, host and remaining bytes, giving "" at the first failed check
 * and otherwise a copy with unsuitable bytes escaped.
 */
#include "app/framework/tools/MediaUrl.h"

#include <cctype>
#include <cstdio>

namespace {
// `prefix` must be lower case, as only `s` is lowered.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

std::string MediaUrl::FromReply(const std::string& url) {
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://"))
    hostStart = 8;
  else if (StartsWithNoCase(url, "http://"))
    hostStart = 7;
  else
    return "";
  if (hostStart >= url.size() || url[hostStart] == '/') return "";
  std::string out = url.substr(0, hostStart);
  for (size_t i = hostStart; i < url.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (c < 0x20 || c == 0x7F) return "";  // control characters name no address
    // '%' is not listed, so "%20" stays as it is, while the bytes E4 B8 AD become "%E4%B8%AD".
    if (c > 0x7F || c == ' ' || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
        c == '`' || c == '{' || c == '|' || c == '}') {
      // Three characters and the terminating zero.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
