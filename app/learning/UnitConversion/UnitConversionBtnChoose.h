// UnitConversionBtnChoose: one option button of the unit conversion game; a tap reports its
// slot (ButtonIndex, 0 to 3) to the controller the scene names.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class UnitConversionGameController;

class UnitConversionBtnChoose : public engine::Component {
 public:
  int ButtonIndex = 0;
  engine::Handle<UnitConversionGameController> _controller;

  void OnCreate() override;
  void OnButtonClick();
};
