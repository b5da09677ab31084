// LayoutGroup: base of the components that place their object's children (rows, columns,
// grids). In the layout stage, once the object's rectangle is known, LayoutChildren sets each
// child's anchors to the top-left corner and its position (and size where the group controls
// it); PreferredSizeOf tells fitters and parent groups the size the content needs.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

class LayoutGroup : public Component, public LayoutController {
 public:
  float PaddingLeft = 0, PaddingRight = 0, PaddingTop = 0, PaddingBottom = 0;
  TextAnchor ChildAlignment = TextAnchor::UpperLeft;

  // The size (canvas units) that fits the children with padding and spacing.
  virtual Vec2 PreferredSizeOf(const GameObject& self) const = 0;

 protected:
  // Where along an axis the alignment puts content: 0 start (left, top), 0.5 middle, 1 end.
  float AlignmentOn(int axis) const;
  // Places a child at (x, y) from the parent's top-left corner (y downwards) with `size`.
  static void Place(GameObject& child, Vec2 topLeft, Vec2 size);
};

}  // namespace engine
