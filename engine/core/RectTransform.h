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

  // Computed by layout: the rectangle in the parent's space, and in canvas (world) units.
  Rect LocalRect;
  Rect WorldRect;     // axis-aligned bounds in canvas units, y up
  Vec2 WorldScale{1, 1};
  float WorldRotation = 0;
  Vec2 WorldPivot;    // pivot point in canvas units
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
