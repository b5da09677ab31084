// HorizontalLayoutGroup and VerticalLayoutGroup: a row or a column of the active children with
// Spacing between them. A controlled axis sizes each child to its preferred size, and
// ChildForceExpand hands the free space out (to flexible children by weight, else to all
// equally); an uncontrolled axis keeps each child's own size. ChildAlignment places what does
// not fill the rectangle.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing = 0;
  bool ChildControlWidth = false, ChildControlHeight = false;
  bool ChildForceExpandWidth = false, ChildForceExpandHeight = false;
  bool ReverseArrangement = false;

  void LayoutChildren(GameObject& self) override;
  Vec2 PreferredSizeOf(const GameObject& self) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

 private:
  float ChildSize(const GameObject& child, int axis) const;
  bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
