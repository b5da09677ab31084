/*
 * Forwards to the installed measurer and end finder, or estimates from character counts and
 * newlines when none is set. The two are checked separately, and the estimated end is built from
 * two calls to Measure, so it uses an installed measurer if there is one.
 */
#include "engine/ui/TextMeasure.h"

#include <algorithm>

namespace engine {

Vec2 TextMeasure::Measure(const std::string& text, float fontSize, float maxWidth, bool richText) {
  if (_m) return _m(text, fontSize, maxWidth, richText);
  // Estimate: CJK code points a full em, others half; lines split on "\n".
  float width = 0, line = 0;
  int lines = 1;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    if (c == '\n') {
      width = std::max(width, line);
      line = 0;
      ++lines;
    } else {
      line += len >= 3 ? fontSize : fontSize * 0.55f;
    }
    i += static_cast<size_t>(len);
  }
  width = std::max(width, line);
  if (maxWidth > 0 && width > maxWidth) {
    // Wrapping is approximated from the widest line alone: a width of 250 in 100 adds 2 lines to
    // those already counted.
    lines += static_cast<int>(width / maxWidth);
    width = maxWidth;
  }
  return {width, lines * fontSize * 1.3f};
}

Vec2 TextMeasure::End(const std::string& text, float fontSize, float maxWidth) {
  if (_end) return _end(text, fontSize, maxWidth);
  size_t nl = text.rfind('\n');
  std::string last = nl == std::string::npos ? text : text.substr(nl + 1);
  // The last line's top is the height of everything before its newline.
  float top =
      nl == std::string::npos ? 0 : Measure(text.substr(0, nl), fontSize, maxWidth, false).y;
  return {Measure(last, fontSize, 0, false).x, top};
}

}  // namespace engine
