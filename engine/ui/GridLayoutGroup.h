// GridLayoutGroup: lays the active children out in cells of CellSize with Spacing, filling rows
// (StartAxis Horizontal) or columns from StartCorner. The number of columns (or rows) is fixed
// by Constraint and ConstraintCount, or, Flexible, as many as fit the width (height). Children
// are sized to the cell; ChildAlignment places the block inside the padding.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 CellSize{100, 100};
  Vec2 Spacing{0, 0};
  GridCorner StartCorner = GridCorner::UpperLeft;
  GridAxis StartAxis = GridAxis::Horizontal;
  GridConstraint Constraint = GridConstraint::Flexible;
  int ConstraintCount = 2;

  void LayoutChildren(GameObject& self) override;
  Vec2 PreferredSizeOf(const GameObject& self) const override;
  // Columns and rows for `count` children in a rectangle of `size`.
  void GridShape(int count, Vec2 size, int& columns, int& rows) const;
};

}  // namespace engine

LUMI_ENUM_NAMES(engine::GridCorner, {{"UpperLeft", engine::GridCorner::UpperLeft},
                                     {"UpperRight", engine::GridCorner::UpperRight},
                                     {"LowerLeft", engine::GridCorner::LowerLeft},
                                     {"LowerRight", engine::GridCorner::LowerRight}});
LUMI_ENUM_NAMES(engine::GridAxis, {{"Horizontal", engine::GridAxis::Horizontal},
                                   {"Vertical", engine::GridAxis::Vertical}});
LUMI_ENUM_NAMES(engine::GridConstraint,
                {{"Flexible", engine::GridConstraint::Flexible},
                 {"FixedColumnCount", engine::GridConstraint::FixedColumnCount},
                 {"FixedRowCount", engine::GridConstraint::FixedRowCount}});
