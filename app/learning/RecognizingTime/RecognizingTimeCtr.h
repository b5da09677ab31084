// RecognizingTimeCtr: the clock lesson's list. On its first frame it gives every item of TimeData
// a copy of BtnItem under Content (child i is item i); it keeps the item shown in the detail page
// (CurPageIndex) and turns pages with wrap-around by tapping the neighbouring list button.
#pragma once
#include "app/framework/tools/BehaviourSingleton.h"
#include "app/learning/RecognizingTime/RecognizingTimeData.h"

class RecognizingTimeCtr : public BehaviourSingleton<RecognizingTimeCtr> {
 public:
  RecognizingTimeData TimeData;
  engine::Handle<engine::GameObject> BtnItem;
  engine::Handle<engine::GameObject> Content;
  int CurPageIndex = 0;

  void OnStart() override;
  void InitView();
  void ChangePage(bool isNext);
  void BackBtnOnClick();
  int TotalCount() const { return _totalCount; }

 private:
  int _totalCount = 0;
};
