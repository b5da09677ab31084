// Graphic: base of everything the interface draws. Its colour tints it; with RaycastTarget it
// receives pointer hits inside its rectangle.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/DrawList.h"

namespace engine {

class Graphic : public Component {
 public:
  Color Tint{1, 1, 1, 1};
  bool RaycastTarget = true;

  // Appends this widget's drawing for the current layout.
  virtual void Draw(DrawList& list) = 0;
  // Whether a screen point hits this widget (its rectangle by default).
  virtual bool HitTest(Vec2 screenPoint) const;
  // Size the widget would like (layout groups and content fitting ask); -1 on an axis: none.
  virtual Vec2 PreferredSize() const { return {-1, -1}; }
  const RectTransform& RectT() const;
  // The colour to draw with: the tint, times the state colour of a Selectable on this object or
  // its parent that targets this graphic, with the alpha of the CanvasGroups above it.
  Color EffectiveColor() const;
};

// Components that arrange their children or size their own object (layout groups, fitters).
class LayoutController {
 public:
  virtual ~LayoutController() = default;
  // Bottom-up, children first: set this object's own size from its content if it does that.
  virtual void LayoutSelf(GameObject&) {}
  // Top-down, after this object's rectangle is known: place the children.
  virtual void LayoutChildren(GameObject&) {}
};

}  // namespace engine
