/*
 * Forwards a tap on the sibling Button component to the controller, passing the slot number set in
 * the scene; it keeps no state of its own.
 */
#include "app/learning/UnitConversion/UnitConversionBtnChoose.h"

#include "app/learning/UnitConversion/UnitConversionGameController.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

LUMI_COMPONENT(UnitConversionBtnChoose) {
  t.Field("ButtonIndex", &UnitConversionBtnChoose::ButtonIndex);
  t.Field("_controller", &UnitConversionBtnChoose::_controller);
  t.Handler("OnButtonClick", &UnitConversionBtnChoose::OnButtonClick);
}

void UnitConversionBtnChoose::OnCreate() {
  // Without a Button on the same object no listener is added.
  if (auto* b = Owner()->GetComponent<engine::Button>())
    b->OnClick.AddListener([this] { OnButtonClick(); });
}

void UnitConversionBtnChoose::OnButtonClick() {
  if (_controller) _controller->OnOptionClick(ButtonIndex);
}
