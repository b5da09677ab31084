// Slider: a value between MinValue and MaxValue (whole numbers when WholeNumbers), shown by a
// fill rect stretched from the start to the value and a handle at the value, along Direction. A
// press on the track jumps the value there; a press on the handle keeps the grip offset; both
// follow the drag. OnValueChanged(float) fires only when the value really changes.
#pragma once
#include "engine/reflect/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable,
               public BeginDragHandler,
               public DragHandler,
               public LayoutController {
 public:
  Handle<GameObject> FillRect;
  Handle<GameObject> HandleRect;
  SliderDirection Direction = SliderDirection::LeftToRight;
  float MinValue = 0;
  float MaxValue = 1;
  bool WholeNumbers = false;
  Event OnValueChanged;

  float GetValue() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData&) override;
  void OnBeginDrag(PointerEventData&) override;
  void OnDrag(PointerEventData&) override;
  // Places the fill and the handle for the current value (in the layout stage).
  void LayoutSelf(GameObject& self) override;

  // Scene data: the raw value (clamped when read).
  float RawValue = 0;

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void UpdateFromPointer(Vec2 screen);
  GameObject* Track() const;
  int Axis() const {
    return Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft
               ? 0
               : 1;
  }
  bool Reversed() const {
    return Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
  }
  float _gripOffset = 0;  // local units along the axis, from the handle's centre
};

}  // namespace engine

LUMI_ENUM_NAMES(engine::SliderDirection, {{"LeftToRight", engine::SliderDirection::LeftToRight},
                                          {"RightToLeft", engine::SliderDirection::RightToLeft},
                                          {"BottomToTop", engine::SliderDirection::BottomToTop},
                                          {"TopToBottom", engine::SliderDirection::TopToBottom}});
