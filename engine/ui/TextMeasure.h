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
  static void Install(Measurer m) { _m = std::move(m); }
  // maxWidth <= 0: no wrapping.
  static Vec2 Measure(const std::string& text, float fontSize, float maxWidth, bool richText);

 private:
  static inline Measurer _m;
};

}  // namespace engine
