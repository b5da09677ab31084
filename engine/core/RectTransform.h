// RectTransform: the layout values every object carries (the interface lays objects out from
// them; non-interface objects simply ignore them). World values are filled by the layout step.
#pragma once
#include "engine/core/Math.h"

namespace engine {

struct RectTransform {
  Vec2 AnchorMin{0.5f, 0.5f};
  Vec2 AnchorMax{0.5f, 0.5f};
  Vec2 Pivot{0.5f, 0.5f};
  Vec2 AnchoredPosition{0, 0};
  Vec2 SizeDelta{100, 100};
  float LocalRotation = 0;  // degrees, counter-clockwise
  Vec2 LocalScale{1, 1};

  // Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 OffsetMin() const { return AnchoredPosition - SizeDelta.Scale(Pivot); }
  Vec2 OffsetMax() const { return AnchoredPosition + SizeDelta.Scale(Vec2{1, 1} - Pivot); }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // Computed by layout. LocalRect: the rectangle around the pivot (x, y: its lower-left corner
  // relative to the pivot). LocalToCanvas: from that space to the canvas's units (origin at the
  // canvas's lower-left corner, y up). WorldCorners: lower-left, upper-left, upper-right,
  // lower-right in screen pixels (origin top-left, y down), for drawing and hit tests.
  Rect LocalRect;
  Affine LocalToCanvas;
  Affine LocalToScreen;
  Vec2 WorldCorners[4];
  float CanvasScale = 1;  // screen pixels per canvas unit
  bool Laid = false;      // set once layout has placed it

  float Width() const { return LocalRect.width; }
  float Height() const { return LocalRect.height; }
  // Screen-pixel centre of the rectangle.
  Vec2 ScreenCenter() const { return LocalToScreen.Apply(LocalRect.Center()); }
  // Whether a screen point lies inside the (possibly rotated) rectangle.
  bool ContainsScreenPoint(Vec2 p) const {
    return LocalRect.Contains(LocalToScreen.Inverse().Apply(p));
  }
};

inline void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 max = OffsetMax();
  SizeDelta = max - v;
  AnchoredPosition = v + SizeDelta.Scale(Pivot);
}

inline void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 min = OffsetMin();
  SizeDelta = v - min;
  AnchoredPosition = min + SizeDelta.Scale(Pivot);
}

}  // namespace engine
