// Text: a label. Rich text understands <color=#RRGGBB>...</color> (and <b>, <size=N>); line breaks
// come from "\n" and, with Wrap, from the rectangle's width.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() { Tint = Color::Rgb(0x2D2D2D); }
  std::string Value;
  float FontSize = 40;
  TextAnchor Alignment = TextAnchor::UpperLeft;
  bool RichText = true;
  bool Wrap = true;
  float LineSpacing = 1;
  float OutlineWidth = 0;
  Color OutlineColor{0, 0, 0, 1};

  const std::string& GetText() const { return Value; }
  void SetText(std::string text) { Value = std::move(text); }
  void Draw(DrawList& list) override;
  Vec2 PreferredSize() const override;
};

}  // namespace engine
