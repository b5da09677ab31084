// Shadow and Outline: draw the other graphics of their object again, offset and in EffectColor,
// under them: list the effect before the graphic it copies (components draw in order).
// EffectDistance is in canvas units (x right, y up); Outline draws four copies around. They take
// no hits.
#pragma once
#include "engine/ui/Graphic.h"

namespace engine {

class Shadow : public Graphic {
 public:
  Shadow() {
    Tint = {0, 0, 0, 0.5f};
    RaycastTarget = false;
  }
  Vec2 EffectDistance{4, -4};
  // Multiply the effect's alpha by the copied graphic's own alpha.
  bool UseGraphicAlpha = true;

  void Draw(DrawList& list) override;
  bool HitTest(Vec2) const override { return false; }

 protected:
  // Appends copies of `source` (the other graphics' commands) offset by `screenOffset`.
  void AppendCopy(const DrawList& source, Vec2 screenOffset, DrawList& list) const;
  // The other graphics' drawing (not the effects').
  DrawList Source() const;
  Vec2 ScreenOffset(Vec2 canvasOffset) const;
};

class Outline : public Shadow {
 public:
  Outline() { EffectDistance = {2, -2}; }
  void Draw(DrawList& list) override;
};

}  // namespace engine
