// Canvas: the root of an interface tree. With ScaleWithScreen it scales its reference resolution
// to the screen, matching width (Match 0) or height (Match 1) or in between; canvases draw in
// SortOrder, higher on top.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
 public:
  Vec2 ReferenceResolution{1100, 1624};
  float MatchWidthOrHeight = 0;
  bool ScaleWithScreen = true;
  int SortOrder = 0;
  float ReferencePixelsPerUnit = 100;

  // Screen pixels per canvas unit, for a screen of the given size.
  float ScaleFactorFor(float screenWidth, float screenHeight) const;
  // Values of the last layout.
  float ScaleFactor() const { return _scale; }
  Vec2 Size() const { return _size; }
  void SetLaidOut(float scale, Vec2 size) {
    _scale = scale;
    _size = size;
  }
  // A canvas placed under another canvas only sorts; the root canvas lays out.
  bool IsRootCanvas() const;

 private:
  float _scale = 1;
  Vec2 _size;
};

}  // namespace engine
