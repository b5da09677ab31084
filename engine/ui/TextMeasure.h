// TextMeasure: the size a text takes at a font size (canvas units), for layout. The renderer's
// font module installs the real measurer; without one, an estimate by character count is used.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class TextMeasure {
 public:
  using Measurer =
      std::function<Vec2(const std::string& text, float fontSize, float maxWidth, bool richText)>;
  // Where a text's last line ends: x of its end, y of its top (down from the block's top).
  using EndFinder = std::function<Vec2(const std::string& text, float fontSize, float maxWidth)>;
  static void Install(Measurer m) { _m = std::move(m); }
  static void InstallEndFinder(EndFinder f) { _end = std::move(f); }
  // maxWidth <= 0: no wrapping.
  static Vec2 Measure(const std::string& text, float fontSize, float maxWidth, bool richText);
  // The end of `text` laid out as plain text (a caret after it), in canvas units.
  static Vec2 End(const std::string& text, float fontSize, float maxWidth);

 private:
  static inline Measurer _m;
  static inline EndFinder _end;
};

}  // namespace engine
