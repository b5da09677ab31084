// RecognizingShapesCtr: the shape lesson's browser. On its first frame it gives every shape of
// Data a button under Content (reusing the buttons already there, hiding the surplus, copying
// BtnItem for the rest); it keeps the shape shown in the detail panel (CurIndex, wrapping), the
// button playing or last played (one at a time), and the loop play of all shapes, which runs
// while LoopToggle is on and turns it off when it has nothing to play.
#pragma once
#include "app/framework/tools/BehaviourSingleton.h"
#include "app/learning/RecognizingShapes/YunMuData.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Toggle.h"

class RecognizingShapesBtnItem;

class RecognizingShapesCtr : public BehaviourSingleton<RecognizingShapesCtr> {
 public:
  YunMuData Data;
  engine::Handle<engine::GameObject> BtnItem;
  engine::Handle<engine::GameObject> Content;
  engine::Handle<engine::Toggle> LoopToggle;
  int CurIndex = 0;

  void OnStart() override;
  void InitView();
  // Moves CurIndex on (or back) with wrap-around and opens that shape through its button.
  void ChangePage(bool isNext);
  void SetSelectedItem(RecognizingShapesBtnItem* item);
  // Stops the selected button's mark and sound.
  void StopSelectedPlayback();
  void OnLoopToggleChanged();
  // Sets the loop switch off through its change handler, which ends loop play.
  void SetLoopOff();
  void BackBtnOnClick();
  bool GetIsLoop() const;
  bool IsLoopPlaying() const { return _loopPlayRun.IsRunning(); }
  int ShapeCount() const { return static_cast<int>(Data.YunMuList.size()); }
  // The button of shape i (child i of Content), or null.
  RecognizingShapesBtnItem* ButtonAt(int i) const;

 private:
  engine::Handle<RecognizingShapesBtnItem> _currentSelectedItem;
  engine::CoroutineHandle _loopPlayRun;
};
