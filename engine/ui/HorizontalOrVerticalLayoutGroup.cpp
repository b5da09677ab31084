/*
 * Lines children up along one axis, the main one, and aligns or stretches them on the other, the
 * cross one; _vertical picks which is which, with axis 0 for x and 1 for y. ChildSize gives the
 * base size for both measuring and placing. LayoutChildren first sums those sizes, then shares
 * spare room by flexible weight, and finally walks the children with a running position.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

LUMI_COMPONENT(HorizontalOrVerticalLayoutGroup) {
  t.Base<LayoutGroup>();
  t.Field("Spacing", &HorizontalOrVerticalLayoutGroup::Spacing);
  t.Field("ChildControlWidth", &HorizontalOrVerticalLayoutGroup::ChildControlWidth);
  t.Field("ChildControlHeight", &HorizontalOrVerticalLayoutGroup::ChildControlHeight);
  t.Field("ChildForceExpandWidth", &HorizontalOrVerticalLayoutGroup::ChildForceExpandWidth);
  t.Field("ChildForceExpandHeight", &HorizontalOrVerticalLayoutGroup::ChildForceExpandHeight);
  t.Field("ReverseArrangement", &HorizontalOrVerticalLayoutGroup::ReverseArrangement);
}
LUMI_COMPONENT(HorizontalLayoutGroup) {
  t.Base<HorizontalOrVerticalLayoutGroup>();
}
LUMI_COMPONENT(VerticalLayoutGroup) {
  t.Base<HorizontalOrVerticalLayoutGroup>();
}

// A child whose axis is not controlled keeps its current size. Otherwise it gets its preferred
// size, with a negative one counted as 0, but no less than its minimum.
float HorizontalOrVerticalLayoutGroup::ChildSize(const GameObject& child, int axis) const {
  bool control = axis == 0 ? ChildControlWidth : ChildControlHeight;
  if (!control) return LayoutUtility::CurrentSize(child, axis);
  return std::max(LayoutUtility::Min(child, axis),
                  std::max(0.0f, LayoutUtility::Preferred(child, axis)));
}

// Sizes add up on the main axis, while the largest child decides the cross axis: heights 50, 30
// and 20 with spacing 10 in a vertical group give 120 plus padding.
Vec2 HorizontalOrVerticalLayoutGroup::PreferredSizeOf(const GameObject& self) const {
  auto children = LayoutUtility::LayoutChildren(self);
  int main = _vertical ? 1 : 0, cross = 1 - main;
  float sum = 0, most = 0;
  for (GameObject* c : children) {
    sum += ChildSize(*c, main);
    most = std::max(most, ChildSize(*c, cross));
  }
  // The size check also keeps the unsigned size() - 1 from wrapping round for an empty list.
  if (children.size() > 1) sum += Spacing * static_cast<float>(children.size() - 1);
  float padMain = _vertical ? PaddingTop + PaddingBottom : PaddingLeft + PaddingRight;
  float padCross = _vertical ? PaddingLeft + PaddingRight : PaddingTop + PaddingBottom;
  Vec2 out;
  (main == 0 ? out.x : out.y) = sum + padMain;
  (cross == 0 ? out.x : out.y) = most + padCross;
  return out;
}

void HorizontalOrVerticalLayoutGroup::LayoutChildren(GameObject& self) {
  auto children = LayoutUtility::LayoutChildren(self);
  if (children.empty()) return;
  // Reverses this local list only; the order of the children in the tree stays as it is.
  if (ReverseArrangement) std::reverse(children.begin(), children.end());
  const Rect& r = self.Rect.LocalRect;
  int main = _vertical ? 1 : 0, cross = 1 - main;
  float padStartMain = _vertical ? PaddingTop : PaddingLeft;
  float padMain = _vertical ? PaddingTop + PaddingBottom : PaddingLeft + PaddingRight;
  float padStartCross = _vertical ? PaddingLeft : PaddingTop;
  float padCross = _vertical ? PaddingLeft + PaddingRight : PaddingTop + PaddingBottom;
  float availMain = (_vertical ? r.height : r.width) - padMain;
  float availCross = (_vertical ? r.width : r.height) - padCross;
  bool controlMain = _vertical ? ChildControlHeight : ChildControlWidth;
  bool controlCross = _vertical ? ChildControlWidth : ChildControlHeight;
  bool expandMain = _vertical ? ChildForceExpandHeight : ChildForceExpandWidth;
  bool expandCross = _vertical ? ChildForceExpandWidth : ChildForceExpandHeight;

  size_t n = children.size();
  // size is what the child gets, flex its weight, and slot the stretch of the main axis reserved
  // for it; slot and size differ when a child is not resized to fill its share.
  std::vector<float> size(n), flex(n), slot(n);
  float used = Spacing * static_cast<float>(n - 1), flexSum = 0;
  for (size_t i = 0; i < n; ++i) {
    size[i] = ChildSize(*children[i], main);
    flex[i] = LayoutUtility::Flexible(*children[i], main);
    // Force expand gives each child a weight of at least 1, while a larger weight of its own still
    // counts.
    if (expandMain) flex[i] = std::max(flex[i], 1.0f);
    flexSum += flex[i];
    used += size[i];
  }
  // With 300 available, sizes 50 and 100 and spacing 10, extra is 140; equal weights add 70 to
  // each, making slots of 120 and 170. When extra is negative nothing shrinks, and the children
  // run past the end.
  float extra = availMain - used;
  for (size_t i = 0; i < n; ++i) {
    slot[i] = size[i];
    if (extra > 0 && flexSum > 0) {
      slot[i] += extra * flex[i] / flexSum;
      if (controlMain) size[i] = slot[i];
    }
  }
  float total = Spacing * static_cast<float>(n - 1);
  for (float s : slot) total += s;
  // Free space remains here only if no child took it. The clamp at 0 makes overflowing content
  // start at the padding edge whatever the alignment.
  float pos = padStartMain + std::max(0.0f, availMain - total) * AlignmentOn(main);
  float crossAlign = AlignmentOn(cross);
  for (size_t i = 0; i < n; ++i) {
    GameObject& c = *children[i];
    float cs = LayoutUtility::CurrentSize(c, cross);
    if (controlCross) {
      cs = ChildSize(c, cross);
      // Stretching only enlarges: a child already larger than the available cross size keeps its
      // own.
      if (expandCross || LayoutUtility::Flexible(c, cross) > 0) cs = std::max(cs, availCross);
    }
    float crossPos = padStartCross + (availCross - cs) * crossAlign;
    // A child that keeps its own size sits in its slot by the alignment.
    float mainPos = pos + (slot[i] - size[i]) * AlignmentOn(main);
    Vec2 topLeft, sz;
    (main == 0 ? topLeft.x : topLeft.y) = mainPos;
    (cross == 0 ? topLeft.x : topLeft.y) = crossPos;
    (main == 0 ? sz.x : sz.y) = size[i];
    (cross == 0 ? sz.x : sz.y) = cs;
    Place(c, topLeft, sz);
    // Advances by the slot, not the child's size, so the next child starts after the whole
    // reserved stretch.
    pos += slot[i] + Spacing;
  }
}

}  // namespace engine
