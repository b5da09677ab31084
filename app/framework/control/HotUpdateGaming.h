// HotUpdateGaming: the training-time overlay of the persistent app canvas. OpenGameTime turns a
// portrait screen to landscape, shows the overlay and starts a clock of unscaled time from zero;
// the quit button turns back to portrait, hides the overlay, returns to "TrainCenter" and resets
// the global state; the contact button opens the customer-service link.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

class HotUpdateGaming : public engine::Component {
 public:
  engine::Handle<engine::Canvas> Scaler;
  engine::Handle<engine::GameObject> Training;
  engine::Handle<engine::Text> TextGameTime;

  void OpenGameTime();
  void ButQuitCourse();
  void ButAddQiWei();
  void OnUpdate() override;

  float TrainDuration() const { return _trainDuration; }
  bool IsClockRunning() const { return _isRunning; }

 private:
  float _trainDuration = 0;
  bool _isRunning = false;
};
