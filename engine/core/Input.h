// Input: what the backend saw since the last frame. Pointer events come from the mouse (id -1)
// or from touches (finger id >= 0); positions are screen pixels, origin top-left. The interface's
// event system consumes the events; code can also read keys and touches directly.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key { Back, Enter, Backspace, Left, Right, Tab };
enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct PointerEvent {
  int Id = -1;  // -1: mouse; >= 0: finger
  PointerPhase Phase = PointerPhase::Began;
  Vec2 Position;
};

struct Touch {
  int FingerId = 0;
  PointerPhase Phase = PointerPhase::Began;
  Vec2 Position;
};

class Input {
 public:
  // Backends (and the test driver) feed these.
  static void PushPointer(PointerEvent e);
  static void PushKey(Key key);
  static void PushText(const std::string& utf8);
  static void SetMousePosition(Vec2 p) { _mouse = p; }

  // This frame's events, in order.
  static const std::vector<PointerEvent>& PointerEvents() { return _frameEvents; }
  static bool GetKeyDown(Key key);
  static const std::string& TextInput() { return _frameText; }
  static Vec2 MousePosition() { return _mouse; }
  static const std::vector<Touch>& Touches() { return _touches; }
  static int TouchCount() { return static_cast<int>(_touches.size()); }

  // Moves queued input into this frame (called by the engine before the Input stage systems).
  static void BeginFrame();
  static void Clear();

 private:
  static inline std::vector<PointerEvent> _queued, _frameEvents;
  static inline std::vector<Key> _queuedKeys, _frameKeys;
  static inline std::string _queuedText, _frameText;
  static inline std::vector<Touch> _touches;
  static inline Vec2 _mouse;
};

}  // namespace engine
