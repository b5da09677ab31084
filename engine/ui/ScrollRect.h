// ScrollRect: a scroll view. Dragging moves Content (a child of Viewport, the view itself when
// none) along the enabled axes; on release it glides on with its velocity (Inertia, slowed by
// DecelerationRate per second) and, Elastic, springs back inside the view, or stops at the edges
// (Clamped). Content smaller than the view counts as the view's size. While InputEnabled is off
// it takes no drags and does not move the content at all, so code and tweens may move it.
// NormalizedPosition is 0..1 per axis (0 left and bottom).
#pragma once
#include "engine/reflect/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public PointerDownHandler {
 public:
  Handle<GameObject> Content;
  Handle<GameObject> Viewport;
  bool Horizontal = true;
  bool Vertical = true;
  MovementType Movement = MovementType::Elastic;
  float Elasticity = 0.1f;
  bool Inertia = true;
  float DecelerationRate = 0.135f;
  Event OnValueChanged;
  Vec2 Velocity{0, 0};  // content units per second

  bool GetInputEnabled() const { return _input; }
  void SetInputEnabled(bool on);
  bool IsDragging() const { return _dragging; }
  void StopMovement() { Velocity = {0, 0}; }

  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 n);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);

  void OnPointerDown(PointerEventData&) override;
  void OnBeginDrag(PointerEventData&) override;
  void OnDrag(PointerEventData&) override;
  void OnEndDrag(PointerEventData&) override;
  void OnUpdate() override;
  void OnDisable() override;

  // Content and view bounds in the viewport's local space (after laying the content out anew).
  bool Bounds(Rect& view, Rect& content) const;

 private:
  GameObject* View() const;
  // Offset that brings the content, moved by `delta`, back inside the view (0 where inside).
  Vec2 CalculateOffset(const Rect& view, const Rect& content, Vec2 delta) const;
  // Moves the content by a delta given in viewport space.
  void MoveContent(Vec2 viewDelta);
  Vec2 ToParentDelta(Vec2 viewDelta) const;
  Vec2 ContentPositionInView() const;

  bool _input = true;
  bool _dragging = false;
  Vec2 _pointerStart, _contentStart, _prevPosition;
  bool _hasPrev = false;
  Vec2 _springVelocity{0, 0};
};

}  // namespace engine

LUMI_ENUM_NAMES(engine::MovementType, {{"Unrestricted", engine::MovementType::Unrestricted},
                                       {"Elastic", engine::MovementType::Elastic},
                                       {"Clamped", engine::MovementType::Clamped}});
