// QH_DrillWalk: the steps of one hyperopia drill without a screen: the levels chosen (PlaneList,
// first to last), the position of the shown picture within the level (index) and the drill's
// records (DataDic, one per level visited, in the order of the first visit). The caller gives
// the length of its working picture list and the date text of new records.
#pragma once
#include <string>
#include <vector>

#include "app/vision/QuantitativeHyperopia/QH_Data.h"

class QH_DrillWalk {
 public:
  int index = 0;
  std::vector<std::string> PlaneList;
  QH_DataDic DataDic;

  // A new drill from record `da` (its level first): its records are `da` alone, stamped `now`,
  // and the first picture of the level is shown.
  void Start(QH_Data da, std::vector<std::string> pl, const std::string& now);
  // Next (true) or previous (false) picture among `pictures`; in manual mode the step is counted
  // on the record of the level on screen before any level change. Past the level's last picture
  // (its count or the list's end, whichever comes first) the next level follows, after the last
  // the first; before the first picture the previous level's last.
  void Step(bool isAction, bool manual, int pictures, const std::string& now);
  // A right or wrong answer counted on the record on screen.
  void Count(bool right);

  // The record of the level on screen (an empty one before a drill).
  const QH_Data& data() const;
  const std::string& Level() const { return data().PlanDropdown; }
  // Pictures to show at the level on screen: its count, at most the list's length.
  static int PicturesAt(const std::string& caption, int pictures);

 private:
  QH_Data& Current();
  void ChangeLevel(int step, const std::string& now);
  std::string _level;
  QH_Data _none;
};
