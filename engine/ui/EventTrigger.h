// EventTrigger: raises a bindable Event for each pointer event that reaches its object (enter,
// exit, down, up, click, begin drag, drag, end drag), and calls code listeners with the pointer
// data. Taking drags and clicks, it also makes its object a drag and click target.
#pragma once
#include <functional>
#include <vector>

#include "engine/reflect/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag
};

class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
 public:
  Event PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag;

  using Listener = std::function<void(PointerEventData&)>;
  // Returns an id for RemoveListener.
  int AddListener(EventTriggerType type, Listener listener);
  void RemoveListener(int id);

  void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
  void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }

  Event& EventFor(EventTriggerType type);

 private:
  void Raise(EventTriggerType type, PointerEventData& e);
  struct Entry {
    int Id;
    EventTriggerType Type;
    Listener Fn;
  };
  std::vector<Entry> _listeners;
  int _nextId = 1;
};

}  // namespace engine
