/*
 * Builds the escaped text byte by byte, with uppercase hex digits.
 */
#include "engine/net/UrlEscape.h"

namespace engine {

std::string UrlEscape::Segment(std::string_view name) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  // The worst case is three characters per byte.
  out.reserve(name.size() * 3);
  for (unsigned char c : name) {
    bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      // High half first: '/' is 0x2F and becomes %2F.
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
    }
  }
  return out;
}

}  // namespace engine
