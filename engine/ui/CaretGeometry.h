// CaretGeometry: where a caret after the first characters of a text stands in the rectangle of
// the Text that shows it, as the renderer lays the text out: the line's box placed by the text's
// alignment (left, centre or right of the rectangle; top, middle or bottom for the block of
// lines), the column along that line. Units are the Text's canvas units, measured from the
// rectangle's top-left corner, y down.
#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Text;

struct CaretSpot {
  float X = 0;           // the column: where the character before the caret ends
  float LineTop = 0;     // top of the caret's line
  float LineHeight = 0;  // height of one line
};

// `shown` is what the Text shows; `chars` counts code points before the caret (clamped).
CaretSpot LocateCaret(const Text& text, const std::string& shown, size_t chars);

}  // namespace engine
