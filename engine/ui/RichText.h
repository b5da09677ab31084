// RichText: splits a label's text into spans of one style. Tags (nestable, each closed by its
// own closer): <color=#RRGGBB>, <color=#RRGGBBAA> or <color=NAME> (orange, red, grey... any case)
// ... </color>, <b> ... </b>, <size=N> ...
// </size> (N in canvas units). A tag that is malformed or closes nothing stays as literal text;
// tags left open run to the end. Without rich text the whole string is one span.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextStyle {
  bool HasColor = false;  // false: the label's own colour
  Color Tint;
  bool Bold = false;
  float Size = 0;  // canvas units; 0: the label's font size
  bool operator==(const TextStyle&) const = default;
};

struct TextSpan {
  std::string Utf8;
  TextStyle Style;
};

class RichText {
 public:
  static std::vector<TextSpan> Parse(const std::string& text, bool rich);
  // The text without its tags (what a reader sees).
  static std::string Strip(const std::string& text);
};

}  // namespace engine
