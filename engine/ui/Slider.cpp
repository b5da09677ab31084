/*
 * Maps a pointer position to a value, and the value to the anchors of the fill and the handle.
 * Pointer events go through UpdateFromPointer and SetNormalizedValue to Set, which clamps, stores
 * and notifies. LayoutSelf reads the normalized value, so the picture follows at the next layout,
 * not in the setter.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectUtility.h"

namespace engine {

LUMI_COMPONENT(Slider) {
  t.Base<Selectable>();
  t.Field("FillRect", &Slider::FillRect);
  t.Field("HandleRect", &Slider::HandleRect);
  t.Field("Direction", &Slider::Direction);
  t.Field("MinValue", &Slider::MinValue);
  t.Field("MaxValue", &Slider::MaxValue);
  t.Field("WholeNumbers", &Slider::WholeNumbers);
  t.Field("Value", &Slider::RawValue);
  t.Field("OnValueChanged", &Slider::OnValueChanged);
  t.Handler("SetValue", &Slider::SetValue);
  t.Handler("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
  t.Handler("SetNormalizedValue", &Slider::SetNormalizedValue);
}

float Slider::Clamped(float v) const {
  // The limits may be given in reverse, and std::clamp needs them in order.
  float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
  v = std::clamp(v, lo, hi);
  if (WholeNumbers) v = std::round(v);
  return v;
}

float Slider::GetValue() const {
  return Clamped(RawValue);
}
void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  // Clamped values are compared: with MaxValue 10 and value 10, setting 15 stores 10 and fires
  // nothing.
  float before = GetValue();
  RawValue = Clamped(v);
  // Whole numbers travel as whole numbers, so a bound label shows "7", not "7.000000".
  if (notify && RawValue != before)
    OnValueChanged.Invoke(WholeNumbers ? Value(static_cast<int>(RawValue)) : Value(RawValue));
}

float Slider::NormalizedValue() const {
  if (MaxValue == MinValue) return 0;
  // The range may run downwards: with MinValue 10 and MaxValue 0, value 4 gives -6 / -10 = 0.6.
  return Clamp01((GetValue() - MinValue) / (MaxValue - MinValue));
}

void Slider::SetNormalizedValue(float n) {
  SetValue(Lerp(MinValue, MaxValue, Clamp01(n)));
}

// The handle's parent comes first, as the handle's anchors are fractions of that rectangle.
GameObject* Slider::Track() const {
  if (GameObject* h = HandleRect.Get(); h && h->Parent()) return h->Parent();
  if (GameObject* f = FillRect.Get(); f && f->Parent()) return f->Parent();
  return Owner();
}

void Slider::UpdateFromPointer(Vec2 screen) {
  GameObject* track = Track();
  if (!track || !track->Rect.Laid) return;
  const Rect& r = track->Rect.LocalRect;
  Vec2 local = RectUtility::ScreenToLocal(*track, screen);
  int axis = Axis();
  float length = axis == 0 ? r.width : r.height;
  if (length <= 0) return;
  // On a track 200 long starting at -100, a pointer at 50 gives 150 / 200 = 0.75, or 0.25 when
  // reversed. Past the ends, SetNormalizedValue clamps.
  float n = ((axis == 0 ? local.x - r.x : local.y - r.y) - _gripOffset) / length;
  if (Reversed()) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  _gripOffset = 0;
  GameObject* handle = HandleRect.Get();
  if (handle && e.Hit && (e.Hit == handle || e.Hit->IsChildOf(handle)) && handle->Rect.Laid) {
    // Grabbing the handle keeps the value until the pointer moves.
    GameObject* track = Track();
    Vec2 inTrack = RectUtility::ScreenToLocal(*track, e.Position);
    Vec2 centre = RectUtility::ScreenToLocal(*track, handle->Rect.ScreenCenter());
    // Grabbed 6 units right of its centre, the handle keeps that distance, because
    // UpdateFromPointer subtracts it; otherwise the handle would jump to centre on the pointer.
    _gripOffset = Axis() == 0 ? inTrack.x - centre.x : inTrack.y - centre.y;
    return;
  }
  UpdateFromPointer(e.Position);
}

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  UpdateFromPointer(e.Position);
}

void Slider::LayoutSelf(GameObject&) {
  // At 0.3 the fill spans 0 to 0.3 and the handle sits at 0.3; reversed, they are at 0.7 to 1 and
  // 0.7.
  float n = NormalizedValue();
  int axis = Axis();
  auto set = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
  if (GameObject* f = FillRect.Get()) {
    if (Reversed()) {
      set(f->Rect.AnchorMin, 1 - n);
      set(f->Rect.AnchorMax, 1);
    } else {
      set(f->Rect.AnchorMin, 0);
      set(f->Rect.AnchorMax, n);
    }
  }
  if (GameObject* h = HandleRect.Get()) {
    float at = Reversed() ? 1 - n : n;
    set(h->Rect.AnchorMin, at);
    set(h->Rect.AnchorMax, at);
  }
}

}  // namespace engine
