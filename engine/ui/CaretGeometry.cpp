#include "engine/ui/CaretGeometry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEditState.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

namespace {

std::string Prefix(const std::u32string& all, size_t chars) {
  return TextEditState::Encode(all.substr(0, std::min(chars, all.size())));
}

// The width the renderer gives the line that the caret after `chars` characters stands on: its
// laid width, without the spaces that end it.
float LineWidth(const std::u32string& all, size_t chars, float top, float fontSize, float wrap) {
  size_t next = all.find(U'\n', chars);
  if (next == std::u32string::npos) next = all.size();
  size_t end = chars;
  if (wrap <= 0) {
    end = next;
  } else {
    // The line ends where the next character would wrap below it: the last prefix up to the next
    // line break whose end still stands on the caret's line (wrapping only moves ends down).
    size_t lo = chars, hi = next;
    while (lo < hi) {
      size_t mid = lo + (hi - lo + 1) / 2;
      if (TextMeasure::End(Prefix(all, mid), fontSize, wrap).y <= top + 0.5f)
        lo = mid;
      else
        hi = mid - 1;
    }
    end = lo;
  }
  while (end > 0 && all[end - 1] == U' ') --end;
  if (end == 0) return 0;
  Vec2 lineEnd = TextMeasure::End(Prefix(all, end), fontSize, wrap);
  // Trimmed back onto an earlier line: the caret's line holds only spaces.
  return lineEnd.y + 0.5f < top ? 0 : lineEnd.x;
}

}  // namespace

CaretSpot LocateCaret(const Text& text, const std::string& shown, size_t chars) {
  CaretSpot spot;
  float width = text.Owner() ? text.Owner()->Rect.Width() : 0;
  float height = text.Owner() ? text.Owner()->Rect.Height() : 0;
  float wrap = text.Wrap ? width : 0;
  std::u32string all = TextEditState::Decode(shown);
  chars = std::min(chars, all.size());
  spot.LineHeight = TextMeasure::Measure("Ag", text.FontSize, 0, false).y;
  if (chars > 0) {
    Vec2 end = TextMeasure::End(Prefix(all, chars), text.FontSize, wrap);
    spot.X = end.x;
    spot.LineTop = end.y;
  }
  int anchor = static_cast<int>(text.Alignment);
  int horizontal = anchor % 3, vertical = anchor / 3;  // 0 left/top, 1 centre, 2 right/bottom
  if (horizontal != 0) {
    float line = LineWidth(all, chars, spot.LineTop, text.FontSize, wrap);
    spot.X += (width - line) * 0.5f * static_cast<float>(horizontal);
  }
  if (vertical != 0) {
    // An empty text still has the one line that typing starts.
    float block = std::max(spot.LineHeight,
                           all.empty() ? 0.0f : TextMeasure::Measure(shown, text.FontSize, wrap,
                                                                     text.RichText)
                                                    .y);
    spot.LineTop += (height - block) * 0.5f * static_cast<float>(vertical);
  }
  return spot;
}

}  // namespace engine
