// UrlEscape: percent-encoding of names that become part of an address. Segment encodes every byte
// but the unreserved characters (letters, digits, '-', '.', '_', '~'), '/' included, so a name
// stays one path segment; UTF-8 names (Chinese) become %XX per byte.
#pragma once
#include <string>
#include <string_view>

namespace engine {

class UrlEscape {
 public:
  static std::string Segment(std::string_view name);
};

}  // namespace engine
