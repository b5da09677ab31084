/*
 * Arranges children in equal cells. GridShape turns a child count and a size into columns and
 * rows; PreferredSizeOf and LayoutChildren both use it, so the size asked for and the placement
 * follow the same shape. LayoutChildren then aligns the whole block inside the padding and gives
 * each child a cell by its index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

LUMI_COMPONENT(GridLayoutGroup) {
  t.Base<LayoutGroup>();
  t.Field("CellSize", &GridLayoutGroup::CellSize);
  t.Field("Spacing", &GridLayoutGroup::Spacing);
  t.Field("StartCorner", &GridLayoutGroup::StartCorner);
  t.Field("StartAxis", &GridLayoutGroup::StartAxis);
  t.Field("Constraint", &GridLayoutGroup::Constraint);
  t.Field("ConstraintCount", &GridLayoutGroup::ConstraintCount);
}

// The counts are raised to at least 1 so that the divisions are valid; a real count of 0 is turned
// into a 0 by 0 grid only at the end.
void GridLayoutGroup::GridShape(int count, Vec2 size, int& columns, int& rows) const {
  int n = std::max(count, 1);
  int fixed = std::max(ConstraintCount, 1);
  auto fit = [](float avail, float cell, float spacing) {
    // Cells without a positive step cannot be counted by division, so one per line is used.
    if (cell + spacing <= 0) return 1;
    // n cells need only n - 1 gaps, so one spacing is added to the available length: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The small tolerance keeps rounding error
    // from losing a cell that fits exactly.
    return std::max(1, static_cast<int>(std::floor((avail + spacing + 0.001f) / (cell + spacing))));
  };
  switch (Constraint) {
    case GridConstraint::FixedColumnCount:
      columns = fixed;
      // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
      rows = (n + columns - 1) / columns;
      break;
    case GridConstraint::FixedRowCount:
      rows = fixed;
      columns = (n + rows - 1) / rows;
      break;
    case GridConstraint::Flexible:
      if (StartAxis == GridAxis::Horizontal) {
        columns = std::min(n, fit(size.x - PaddingLeft - PaddingRight, CellSize.x, Spacing.x));
        rows = (n + columns - 1) / columns;
      } else {
        rows = std::min(n, fit(size.y - PaddingTop - PaddingBottom, CellSize.y, Spacing.y));
        columns = (n + rows - 1) / rows;
      }
      break;
  }
  if (count == 0) columns = rows = 0;
}

Vec2 GridLayoutGroup::PreferredSizeOf(const GameObject& self) const {
  int count = static_cast<int>(LayoutUtility::LayoutChildren(self).size());
  int cols = 0, rows = 0;
  Vec2 size{self.Rect.LocalRect.width, self.Rect.LocalRect.height};
  // In Flexible mode the shape depends on the current rectangle, so along the start axis the
  // preferred size follows the present width or height.
  GridShape(count, size, cols, rows);
  // Three cells of 100 with spacing 10 take 320; no cells take 0, which leaves just the padding.
  auto extent = [](int n, float cell, float spacing) {
    return n > 0 ? n * cell + (n - 1) * spacing : 0.0f;
  };
  return {PaddingLeft + PaddingRight + extent(cols, CellSize.x, Spacing.x),
          PaddingTop + PaddingBottom + extent(rows, CellSize.y, Spacing.y)};
}

void GridLayoutGroup::LayoutChildren(GameObject& self) {
  auto children = LayoutUtility::LayoutChildren(self);
  if (children.empty()) return;
  const Rect& r = self.Rect.LocalRect;
  int cols = 0, rows = 0;
  GridShape(static_cast<int>(children.size()), {r.width, r.height}, cols, rows);
  // Cells actually used on each axis (a last row may be short, the block is not).
  int usedCols =
      StartAxis == GridAxis::Horizontal ? std::min(cols, static_cast<int>(children.size())) : cols;
  int usedRows =
      StartAxis == GridAxis::Vertical ? std::min(rows, static_cast<int>(children.size())) : rows;
  float blockW = usedCols * CellSize.x + (usedCols - 1) * Spacing.x;
  float blockH = usedRows * CellSize.y + (usedRows - 1) * Spacing.y;
  float availW = r.width - PaddingLeft - PaddingRight;
  float availH = r.height - PaddingTop - PaddingBottom;
  // The alignment factor shares out the free space: width 400, padding 10 on both sides and a
  // block of 320 leave 60, so a factor of 0.5 starts at 10 + 30 = 40.
  float x0 = PaddingLeft + (availW - blockW) * AlignmentOn(0);
  float y0 = PaddingTop + (availH - blockH) * AlignmentOn(1);
  bool flipX = StartCorner == GridCorner::UpperRight || StartCorner == GridCorner::LowerRight;
  bool flipY = StartCorner == GridCorner::LowerLeft || StartCorner == GridCorner::LowerRight;
  for (size_t i = 0; i < children.size(); ++i) {
    int idx = static_cast<int>(i);
    // Filling by rows, index 4 in 3 columns lands at column 1, row 1; filling by columns swaps the
    // roles of / and %.
    int col = StartAxis == GridAxis::Horizontal ? idx % cols : idx / rows;
    int row = StartAxis == GridAxis::Horizontal ? idx / cols : idx % rows;
    // Mirrors within the used block: with 3 used columns, column 0 becomes 2.
    if (flipX) col = usedCols - 1 - col;
    if (flipY) row = usedRows - 1 - row;
    Place(*children[i], {x0 + col * (CellSize.x + Spacing.x), y0 + row * (CellSize.y + Spacing.y)},
          CellSize);
  }
}

}  // namespace engine
