// CountBtnChoose: a number button that reports Number to the first count controller of the
// scene, found in its first frame. A button the controller already wires through its
// NumberButtons list is left to the list, so one tap reports one number.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

class CountGameController;

class CountBtnChoose : public engine::Component {
 public:
  int Number = 1;

  void OnCreate() override;
  void OnStart() override;
  void OnButtonClick();
  bool IsWired() const { return _wired; }

 private:
  engine::Handle<engine::Button> _button;
  engine::Handle<CountGameController> _controller;
  bool _wired = false;
};
