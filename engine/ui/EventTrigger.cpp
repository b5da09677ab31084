/*
 * Lets an object's pointer handlers feed two kinds of receiver: the bindable Event fields
 * registered here by name, and listeners added from code. The On... handlers in the header pass
 * their event kind to Raise, which invokes the matching Event first and then calls the listeners
 * of that kind with the pointer data.
 */
#include "engine/ui/EventTrigger.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(EventTrigger) {
  t.Field("PointerEnter", &EventTrigger::PointerEnter);
  t.Field("PointerExit", &EventTrigger::PointerExit);
  t.Field("PointerDown", &EventTrigger::PointerDown);
  t.Field("PointerUp", &EventTrigger::PointerUp);
  t.Field("PointerClick", &EventTrigger::PointerClick);
  t.Field("BeginDrag", &EventTrigger::BeginDrag);
  t.Field("Drag", &EventTrigger::Drag);
  t.Field("EndDrag", &EventTrigger::EndDrag);
}

// Ids count up from 1 and are not reused after a removal, so an old id cannot hit a newer
// listener.
int EventTrigger::AddListener(EventTriggerType type, Listener listener) {
  int id = _nextId++;
  _listeners.push_back({id, type, std::move(listener)});
  return id;
}

// An unknown or already removed id matches no entry and changes nothing.
void EventTrigger::RemoveListener(int id) {
  std::erase_if(_listeners, [id](const Entry& e) { return e.Id == id; });
}

Event& EventTrigger::EventFor(EventTriggerType type) {
  switch (type) {
    case EventTriggerType::PointerEnter:
      return PointerEnter;
    case EventTriggerType::PointerExit:
      return PointerExit;
    case EventTriggerType::PointerDown:
      return PointerDown;
    case EventTriggerType::PointerUp:
      return PointerUp;
    case EventTriggerType::PointerClick:
      return PointerClick;
    case EventTriggerType::BeginDrag:
      return BeginDrag;
    case EventTriggerType::Drag:
      return Drag;
    case EventTriggerType::EndDrag:
      return EndDrag;
  }
  return PointerClick;
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& e) {
  EventFor(type).Invoke();
  // A listener may remove listeners: call a copy.
  auto listeners = _listeners;
  // Because of the copy, a listener removed during this round still gets this event, and one added
  // now first hears the next.
  for (auto& l : listeners) {
    if (l.Type != type || !l.Fn) continue;
    // Catching per listener lets the remaining ones run after one throws a std::exception.
    try {
      l.Fn(e);
    } catch (const std::exception& ex) {
      Log::Exception(ex.what(), "event trigger listener");
    }
  }
}

}  // namespace engine
