/*
 * Moves a content object inside a view by changing its AnchoredPosition: from drags, from a glide
 * or spring in OnUpdate, and from normalized positions. Bounds expresses both rectangles in the
 * view's local space, CalculateOffset tells how far the content must go to be back inside, and
 * MoveContent converts the move to the parent's space and fires OnValueChanged. Velocity links
 * drag and glide: OnUpdate measures it while a drag runs and spends it afterwards. OnDrag needs
 * the start points that OnBeginDrag stores.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectUtility.h"

namespace engine {

LUMI_COMPONENT(ScrollRect) {
  t.Field("Content", &ScrollRect::Content);
  t.Field("Viewport", &ScrollRect::Viewport);
  t.Field("Horizontal", &ScrollRect::Horizontal);
  t.Field("Vertical", &ScrollRect::Vertical);
  t.Field("MovementType", &ScrollRect::Movement);
  t.Field("Elasticity", &ScrollRect::Elasticity);
  t.Field("Inertia", &ScrollRect::Inertia);
  t.Field("DecelerationRate", &ScrollRect::DecelerationRate);
  t.Field("OnValueChanged", &ScrollRect::OnValueChanged);
  t.Property("InputEnabled", &ScrollRect::GetInputEnabled, &ScrollRect::SetInputEnabled);
  t.Handler("SetInputEnabled", &ScrollRect::SetInputEnabled);
  t.Handler("StopMovement", &ScrollRect::StopMovement);
  t.Handler("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
  t.Handler("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

namespace {

float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// A critically damped spring towards `target` over about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // A step that passes the target ends on it with no speed left, so the spring doesn't swing to
  // the other side.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

// Turns the distance past an edge into the distance shown, which grows ever more slowly towards
// viewSize. With a view of 100, 50 past the edge gives (1 - 1 / 1.275) * 100, about 21.6; the sign
// of over is kept.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return over;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

GameObject* ScrollRect::View() const {
  GameObject* v = Viewport.Get();
  return v ? v : Owner();
}

void ScrollRect::SetInputEnabled(bool on) {
  _input = on;
  if (!on) {
    StopMovement();
    _dragging = false;
    // Code may move the content while input is off; a position kept from before would make that
    // move count as drag speed later.
    _hasPrev = false;
  }
}

// Fails until both the view and the content's parent are laid out, since their stored
// LocalToCanvas is used here.
bool ScrollRect::Bounds(Rect& view, Rect& content) const {
  GameObject* v = View();
  GameObject* c = Content.Get();
  if (!v || !c || !c->Parent() || !v->Rect.Laid || !c->Parent()->Rect.Laid) return false;
  view = v->Rect.LocalRect;
  // Read right to left: content to its parent, parent to canvas, canvas to view.
  Affine toView = v->Rect.LocalToCanvas.Inverse() * c->Parent()->Rect.LocalToCanvas *
                  RectUtility::CurrentLocalToParent(*c);
  Rect lr = RectUtility::CurrentLocalRect(*c);
  Vec2 pts[4] = {toView.Apply({lr.x, lr.y}), toView.Apply({lr.x, lr.y + lr.height}),
                 toView.Apply({lr.x + lr.width, lr.y + lr.height}),
                 toView.Apply({lr.x + lr.width, lr.y})};
  // Content may be rotated against the view, so the upright box around its four corners is used.
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (Vec2 p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  content = {x0, y0, x1 - x0, y1 - y0};
  // Content smaller than the view scrolls as if it were the view's size, around its pivot.
  Vec2 pivot = c->Rect.Pivot;
  if (content.width < view.width) {
    float excess = view.width - content.width;
    // Content 60 wide at x 0 in a view of 100, with pivot 0.5, becomes 100 wide at x -20.
    content.x -= excess * pivot.x;
    content.width = view.width;
  }
  if (content.height < view.height) {
    float excess = view.height - content.height;
    content.y -= excess * pivot.y;
    content.height = view.height;
  }
  return true;
}

Vec2 ScrollRect::CalculateOffset(const Rect& view, const Rect& content, Vec2 delta) const {
  Vec2 offset;
  if (Movement == MovementType::Unrestricted) return offset;
  Vec2 min = content.Min() + delta, max = content.Max() + delta;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? Horizontal : Vertical)) continue;
    float vmin = At(view.Min(), axis), vmax = At(view.Max(), axis);
    // In a view from 0 to 100, content starting at 30 gives -30; content that starts at or below 0
    // and ends at 80 gives 20.
    if (At(min, axis) > vmin)
      At(offset, axis) = vmin - At(min, axis);
    else if (At(max, axis) < vmax)
      At(offset, axis) = vmax - At(max, axis);
  }
  return offset;
}

Vec2 ScrollRect::ToParentDelta(Vec2 d) const {
  GameObject* c = Content.Get();
  Affine m = c->Parent()->Rect.LocalToCanvas.Inverse() * View()->Rect.LocalToCanvas;
  // A delta is a direction, so only the linear part of the matrix applies and its translation is
  // left out.
  return {m.a * d.x + m.c * d.y, m.b * d.x + m.d * d.y};
}

// Needs a non-null Content, which the callers establish through Bounds. A zero move returns early,
// so OnValueChanged stays silent.
void ScrollRect::MoveContent(Vec2 viewDelta) {
  if (!Horizontal) viewDelta.x = 0;
  if (!Vertical) viewDelta.y = 0;
  if (viewDelta.x == 0 && viewDelta.y == 0) return;
  GameObject* c = Content.Get();
  c->Rect.AnchoredPosition = c->Rect.AnchoredPosition + ToParentDelta(viewDelta);
  OnValueChanged.Invoke();
}

Vec2 ScrollRect::ContentPositionInView() const {
  Rect view, content;
  if (!Bounds(view, content)) return {};
  return content.Min();
}

Vec2 ScrollRect::NormalizedPosition() const {
  Rect view, content;
  if (!Bounds(view, content)) return {};
  Vec2 n;
  for (int axis = 0; axis < 2; ++axis) {
    float extra =
        At(Vec2{content.width, content.height}, axis) - At(Vec2{view.width, view.height}, axis);
    // Content 300 wide starting 50 before a view of 100 gives 50 / 200 = 0.25. Content pulled past
    // an edge reads below 0 or above 1.
    float ahead = At(view.Min(), axis) - At(content.Min(), axis);
    if (extra <= 0.0001f)
      At(n, axis) = ahead > 0 ? 1.0f : 0.0f;
    else
      At(n, axis) = ahead / extra;
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  Rect view, content;
  if (!Bounds(view, content)) return;
  Vec2 delta;
  for (int axis = 0; axis < 2; ++axis) {
    float extra =
        At(Vec2{content.width, content.height}, axis) - At(Vec2{view.width, view.height}, axis);
    // The inverse of NormalizedPosition: 0.25 with 200 to spare puts the content's low edge 50
    // before the view's.
    float newMin = At(view.Min(), axis) - At(n, axis) * extra;
    At(delta, axis) = newMin - At(content.Min(), axis);
  }
  MoveContent(delta);
  // Otherwise an earlier glide would carry the content away from the position just set.
  StopMovement();
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  SetNormalizedPosition({v, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  SetNormalizedPosition({NormalizedPosition().x, v});
}

void ScrollRect::OnPointerDown(PointerEventData&) {
  // Grabbing the content stops its glide.
  if (_input) StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!_input || !IsActiveAndEnabled()) return;
  GameObject* v = View();
  if (!v || !Content || !v->Rect.Laid) return;
  _dragging = true;
  StopMovement();
  // Both start points are in view space, which doesn't move with the content.
  _pointerStart = RectUtility::ScreenToLocal(*v, e.Position);
  _contentStart = ContentPositionInView();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!_dragging || !_input) return;
  Rect view, content;
  if (!Bounds(view, content)) return;
  Vec2 pointer = RectUtility::ScreenToLocal(*View(), e.Position);
  // Measured from the start of the drag, not from the last event, so edge corrections don't add up
  // from one event to the next.
  Vec2 target = _contentStart + (pointer - _pointerStart);
  Vec2 delta = target - content.Min();
  Vec2 offset = CalculateOffset(view, content, delta);
  for (int axis = 0; axis < 2; ++axis) {
    float o = At(offset, axis);
    if (o == 0) continue;
    if (Movement == MovementType::Clamped)
      At(delta, axis) += o;
    else if (Movement == MovementType::Elastic)
      // Past the edge the content follows the finger ever more slowly.
      At(delta, axis) += o - RubberDelta(o, At(Vec2{view.width, view.height}, axis));
  }
  MoveContent(delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  // Velocity is kept, as OnUpdate glides on from it.
  _dragging = false;
}

void ScrollRect::OnDisable() {
  _dragging = false;
  _hasPrev = false;
  StopMovement();
}

void ScrollRect::OnUpdate() {
  if (!_input || !Content) return;
  Rect view, content;
  if (!Bounds(view, content)) return;
  float dt = Time::UnscaledDeltaTime();
  if (dt <= 0) return;
  Vec2 offset = CalculateOffset(view, content, {0, 0});
  Vec2 pos = content.Min();
  if (!_dragging && (offset.x != 0 || offset.y != 0 || Velocity.x != 0 || Velocity.y != 0)) {
    Vec2 next = pos;
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? Horizontal : Vertical)) {
        At(Velocity, axis) = 0;
        continue;
      }
      float o = At(offset, axis);
      float& v = At(Velocity, axis);
      if (Movement == MovementType::Elastic && o != 0) {
        float p = At(pos, axis);
        float n = SmoothDamp(p, p + o, v, Elasticity, dt);
        if (std::fabs(p + o - n) < 0.01f) {
          n = p + o;
          v = 0;
        }
        if (std::fabs(v) < 1) v = 0;
        At(next, axis) = n;
      } else if (Inertia) {
        // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000
        // is 135 after one second, however many frames that took.
        v *= std::pow(DecelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(next, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (Movement == MovementType::Clamped) {
      // The whole step is tested, so content that would cross an edge stops on it and loses its
      // speed on that axis.
      Vec2 o = CalculateOffset(view, content, next - pos);
      next = next + o;
      if (o.x != 0) Velocity.x = 0;
      if (o.y != 0) Velocity.y = 0;
    }
    MoveContent(next - pos);
    pos = next;
  }
  if (_dragging && Inertia && _hasPrev) {
    Vec2 fresh = (pos - _prevPosition) / dt;
    // Blends over several frames, so one jerky frame doesn't set the release speed: at dt 0.02 the
    // new speed weighs 0.2.
    float k = std::min(1.0f, dt * 10);
    Velocity = {Lerp(Velocity.x, fresh.x, k), Lerp(Velocity.y, fresh.y, k)};
  }
  _prevPosition = pos;
  _hasPrev = true;
}

}  // namespace engine
