/*
 * Sets the object's size on each constrained axis from what LayoutUtility reports, leaving
 * unconstrained axes alone.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

LUMI_COMPONENT(ContentSizeFitter) {
  t.Field("HorizontalFit", &ContentSizeFitter::HorizontalFit);
  t.Field("VerticalFit", &ContentSizeFitter::VerticalFit);
}

void ContentSizeFitter::LayoutSelf(GameObject& self) {
  for (int axis = 0; axis < 2; ++axis) {
    FitMode mode = axis == 0 ? HorizontalFit : VerticalFit;
    if (mode == FitMode::Unconstrained) continue;
    // Preferred never goes below the minimum: minimum 100 with preferred 80 gives 100.
    float size = mode == FitMode::MinSize ? LayoutUtility::Min(self, axis)
                                          : std::max(LayoutUtility::Min(self, axis),
                                                     LayoutUtility::Preferred(self, axis));
    // A negative result means there is no size to apply, so the current one stays.
    if (size < 0) continue;
    LayoutUtility::SetSize(self, axis, size);
  }
}

}  // namespace engine
