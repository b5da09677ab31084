/*
 * Keeps two sets of input: the Push methods append to queues, and BeginFrame swaps those into the
 * frame lists that the header's getters return. Input pushed after BeginFrame therefore stays
 * unseen until the next call. A key or text goes both into its own list and into the edit list,
 * which alone keeps the order between them.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::PushPointer(PointerEvent e) {
  _queued.push_back(e);
}
void Input::PushKey(Key key, bool shift) {
  _queuedKeys.push_back(key);
  EditEvent e;
  e.Kind = EditKind::Key;
  e.KeyCode = key;
  e.Shift = shift;
  _queuedEdits.push_back(std::move(e));
}
void Input::PushText(const std::string& utf8) {
  // Empty text leaves no edit event, whereas PushComposition keeps an empty one because it marks
  // the end of the composition.
  if (utf8.empty()) return;
  _queuedText += utf8;
  EditEvent e;
  e.Kind = EditKind::Text;
  e.Utf8 = utf8;
  _queuedEdits.push_back(std::move(e));
}
void Input::PushComposition(const std::string& utf8, int cursor) {
  EditEvent e;
  e.Kind = EditKind::Composition;
  e.Utf8 = utf8;
  e.Cursor = cursor;
  _queuedEdits.push_back(std::move(e));
}

void Input::SetTextInputRect(const Rect& r) {
  _inputRect = r;
  _hasInputRect = true;
}
void Input::ClearTextInputRect() {
  _hasInputRect = false;
}

bool Input::GetKeyDown(Key key) {
  return std::find(_frameKeys.begin(), _frameKeys.end(), key) != _frameKeys.end();
}

void Input::BeginFrame() {
  _frameEvents.swap(_queued);
  _queued.clear();
  _frameKeys.swap(_queuedKeys);
  _queuedKeys.clear();
  _frameText.swap(_queuedText);
  _queuedText.clear();
  _frameEdits.swap(_queuedEdits);
  _queuedEdits.clear();
  // Touches: ended ones go, the rest become stationary unless an event moves them.
  std::erase_if(_touches, [](const Touch& t) {
    return t.Phase == PointerPhase::Ended || t.Phase == PointerPhase::Canceled;
  });
  for (auto& t : _touches) t.Phase = PointerPhase::Stationary;
  for (auto& e : _frameEvents) {
    // The mouse only updates its position and gets no entry among the touches.
    if (e.Id < 0) {
      _mouse = e.Position;
      continue;
    }
    auto it = std::find_if(_touches.begin(), _touches.end(),
                           [&](const Touch& t) { return t.FingerId == e.Id; });
    // Several events of one finger collapse into the last: Began then Ended in one frame shows as
    // Ended, and the next BeginFrame removes it.
    if (it == _touches.end()) {
      _touches.push_back({e.Id, e.Phase, e.Position});
    } else {
      it->Phase = e.Phase;
      it->Position = e.Position;
    }
  }
}

// The mouse position survives.
void Input::Clear() {
  _queued.clear();
  _frameEvents.clear();
  _queuedKeys.clear();
  _frameKeys.clear();
  _queuedText.clear();
  _frameText.clear();
  _queuedEdits.clear();
  _frameEdits.clear();
  _hasInputRect = false;
  _touches.clear();
}

}  // namespace engine
