/*
 * Moves through the pictures of a level and through the levels of a drill, with _level as the key
 * that ties PlaneList to the records. Start must run first; before it, Current falls back to the
 * blank _none.
 */
#include "app/vision/QuantitativeHyperopia/QH_DrillWalk.h"

#include <algorithm>

#include "app/vision/QuantitativeHyperopia/QH_Tool.h"

void QH_DrillWalk::Start(QH_Data da, std::vector<std::string> pl, const std::string& now) {
  PlaneList = std::move(pl);
  DataDic.Clear();
  da.DateTime = now;
  _level = da.PlanDropdown;
  DataDic.Add(std::move(da));
  // Each drill starts at its first picture, not where the previous drill stopped.
  index = 0;
}

// Looked up at each use instead of kept as a pointer, since adding a record can move the others.
QH_Data& QH_DrillWalk::Current() {
  QH_Data* d = DataDic.Find(_level);
  return d ? *d : _none;
}

const QH_Data& QH_DrillWalk::data() const {
  return const_cast<QH_DrillWalk*>(this)->Current();
}

int QH_DrillWalk::PicturesAt(const std::string& caption, int pictures) {
  return std::min(pictures, QH_Tool::GeTLoadNumber(caption));
}

void QH_DrillWalk::Step(bool isAction, bool manual, int pictures, const std::string& now) {
  if (manual) Current().TextureCount += 1;
  if (isAction) {
    // With level 0.1 (two pictures) the index goes 0, 1, then 2 ends the level. A single-level
    // drill just wraps to 0.
    index += 1;
    // At or past the end: a list shorter than the level's count ends the level as well.
    if (index >= pictures || index >= QH_Tool::GeTLoadNumber(_level)) {
      index = 0;
      if (PlaneList.size() >= 2) ChangeLevel(1, now);
    }
  } else {
    index -= 1;
    if (index < 0) {
      if (PlaneList.size() >= 2) ChangeLevel(-1, now);
      // Read after ChangeLevel, so the count is that of the level just entered.
      index = std::max(0, PicturesAt(_level, pictures) - 1);
    }
  }
}

void QH_DrillWalk::Count(bool right) {
  if (right)
    Current().TrueCount += 1;
  else
    Current().FalseCount += 1;
}

void QH_DrillWalk::ChangeLevel(int step, const std::string& now) {
  int n = static_cast<int>(PlaneList.size());
  auto it = std::find(PlaneList.begin(), PlaneList.end(), _level);
  int at = it == PlaneList.end() ? 0 : static_cast<int>(it - PlaneList.begin());
  // Adding n keeps the result positive: from 0 back among 3 levels, (-1 % 3 + 3) % 3 = 2.
  const std::string& next = PlaneList[static_cast<size_t>(((at + step) % n + n) % n)];
  if (!DataDic.Find(next)) {
    // Copied by value before Add, so set, size, eye and distance carry over.
    QH_Data fresh = Current();
    fresh.PlanDropdown = next;
    fresh.TextureCount = fresh.TrueCount = fresh.FalseCount = 0;
    fresh.DateTime = now;
    DataDic.Add(std::move(fresh));
  }
  _level = next;
}
