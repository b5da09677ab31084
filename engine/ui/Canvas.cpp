/*
 * Computes a canvas's scale for a given screen size and tells whether the canvas is the outermost
 * one.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(Canvas) {
  t.Field("ReferenceResolution", &Canvas::ReferenceResolution);
  t.Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight);
  t.Field("ScaleWithScreen", &Canvas::ScaleWithScreen);
  t.Field("SortOrder", &Canvas::SortOrder);
  t.Field("ReferencePixelsPerUnit", &Canvas::ReferencePixelsPerUnit);
}

float Canvas::ScaleFactorFor(float sw, float sh) const {
  // A reference size of zero or less cannot be divided by, so it means no scaling.
  if (!ScaleWithScreen || ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0) return 1;
  // Matching in log space keeps the scale between the two axis scales, as a mix of both.
  float lw = std::log2(sw / ReferenceResolution.x);
  float lh = std::log2(sh / ReferenceResolution.y);
  // With axis scales 4 and 1 and a match of 0.5, the logs 2 and 0 mix to 1, which gives a scale of
  // 2.
  float m = Clamp01(MatchWidthOrHeight);
  return std::pow(2.0f, Lerp(lw, lh, m));
}

bool Canvas::IsRootCanvas() const {
  // Looks at all ancestors, not just the parent. A canvas without an owner counts as root.
  for (GameObject* p = Owner() ? Owner()->Parent() : nullptr; p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace engine
