/*
 * Reads hexadecimal colour text into one 32-bit number and splits it into channels, leaving the
 * output untouched on failure.
 */
#include "engine/core/Math.h"

#include <cstring>

namespace engine {

bool Color::Parse(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  uint32_t v = 0;
  for (size_t i = 1; i <= n; ++i) {
    char c = text[i];
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  // Six digits get an opaque alpha byte appended: "#FF8000" becomes 0xFF8000FF, so both forms
  // unpack alike.
  if (n == 6) v = (v << 8) | 0xFF;
  out = {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
         (v & 255) / 255.0f};
  return true;
}

}  // namespace engine
