// TextLayout: breaks styled spans into lines at a pixel size. Lines end at "\n" and, with a wrap
// width, where the next glyph would pass it: Latin text breaks between words (a word longer than
// the line breaks between letters), Chinese text between any two characters except before
// closing and after opening punctuation. Spaces at a wrap are dropped. All values in pixels.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"

namespace engine {

struct LaidSegment {
  std::string Utf8;
  TextStyle Style;
  int PixelSize = 0;
  int X = 0;  // from the line's left edge
  int Width = 0;
};

struct LaidLine {
  std::vector<LaidSegment> Segments;
  int Width = 0;
  int Ascent = 0;    // baseline below the line's top
  int Height = 0;    // tallest face's height
  int LineSkip = 0;  // tallest face's distance to the next baseline
};

struct LaidText {
  std::vector<LaidLine> Lines;
  int Width = 0;  // widest line
  // Height of the block with the given line spacing (factor on the distance between lines).
  int BlockHeight(float lineSpacing) const;
  // Top of line `i` with that spacing.
  int LineTop(size_t i, float lineSpacing) const;
};

struct TextLayoutParams {
  int BasePixelSize = 40;
  float PixelsPerUnit = 1;  // for <size=N>: N canvas units times this
  int WrapWidth = 0;        // <= 0: no wrapping
  int WrapTolerance = 0;    // extra pixels a line may take before it wraps
};

class TextLayout {
 public:
  static LaidText Lay(FontLibrary& fonts, const std::vector<TextSpan>& spans,
                      const TextLayoutParams& params);
  // UTF-8 decoding: the code point at `i`, advancing `i` (bad bytes read as U+FFFD).
  static uint32_t NextCodePoint(const std::string& s, size_t& i);
  static bool IsWide(uint32_t cp);  // CJK and full-width: a break is allowed on either side
};

}  // namespace engine
