/*
 * Turns a label into one DrawText command and reports the size its text wants. Draw copies the
 * string with its tags still in it, and the RichText and Wrap flags travel along with the style
 * and the rectangle's corners. An empty label adds no command.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

LUMI_COMPONENT(Text) {
  t.Base<Graphic>();
  t.Field("Text", &Text::Value);
  t.Field("FontSize", &Text::FontSize);
  t.Field("Alignment", &Text::Alignment);
  t.Field("RichText", &Text::RichText);
  t.Field("Wrap", &Text::Wrap);
  t.Field("LineSpacing", &Text::LineSpacing);
  t.Field("OutlineWidth", &Text::OutlineWidth);
  t.Field("OutlineColor", &Text::OutlineColor);
  t.Handler("SetText", &Text::SetText);
}

void Text::Draw(DrawList& list) {
  if (Value.empty() || !Owner()) return;
  const RectTransform& r = Owner()->Rect;
  DrawText d;
  d.Text = Value;
  d.FontSize = FontSize;
  d.Scale = r.CanvasScale;
  d.TextColor = EffectiveColor();
  d.Alignment = Alignment;
  for (int i = 0; i < 4; ++i) d.Corners[i] = r.WorldCorners[i];
  d.Size = {r.Width(), r.Height()};
  d.RichText = RichText;
  d.Wrap = Wrap;
  d.LineSpacing = LineSpacing;
  d.OutlineWidth = OutlineWidth;
  d.OutlineColor = OutlineColor;
  list.Commands.emplace_back(std::move(d));
}

Vec2 Text::PreferredSize() const {
  // Without Wrap or an owner, a width of 0 is passed instead of the rectangle's.
  float maxWidth = Wrap && Owner() ? Owner()->Rect.Width() : 0;
  return TextMeasure::Measure(Value, FontSize, maxWidth, RichText);
}

}  // namespace engine
