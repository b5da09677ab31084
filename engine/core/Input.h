// Input: what the backend saw since the last frame. Pointer events come from the mouse (id -1)
// or from touches (finger id >= 0); positions are screen pixels, origin top-left. The interface's
// event system consumes the events; code can also read keys and touches directly.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Editing keys arrive as keys; Copy, Cut, Paste and SelectAll are the desktop's shortcuts for them
// (Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+A), mapped by the backend.
enum class Key {
  Back,
  Enter,
  Backspace,
  Left,
  Right,
  Tab,
  Up,
  Down,
  Home,
  End,
  Delete,
  SelectAll,
  Copy,
  Cut,
  Paste
};

// One editing event of a frame, in the order the user made them: committed text, a key (with
// Shift held or not), or the input method's pre-edit text (Composition; "" when it ends).
enum class EditKind { Text, Key, Composition };
struct EditEvent {
  EditKind Kind = EditKind::Text;
  Key KeyCode = Key::Enter;
  bool Shift = false;
  std::string Utf8;  // Text: the committed text; Composition: the pre-edit text
  int Cursor = 0;    // Composition: the caret inside the pre-edit text, in characters
};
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
  static void PushKey(Key key, bool shift = false);
  static void PushText(const std::string& utf8);
  // The input method's pre-edit text and its caret ("" ends the composition).
  static void PushComposition(const std::string& utf8, int cursor);
  static void SetMousePosition(Vec2 p) { _mouse = p; }

  // This frame's events, in order.
  static const std::vector<PointerEvent>& PointerEvents() { return _frameEvents; }
  static bool GetKeyDown(Key key);
  static const std::string& TextInput() { return _frameText; }
  // This frame's text, keys and compositions in order (what text fields read).
  static const std::vector<EditEvent>& EditEvents() { return _frameEdits; }
  // Where the focused text field is, in screen pixels (top-left origin), so that the input
  // method's window opens beside it; the window backend passes it on. Cleared when none.
  static void SetTextInputRect(const Rect& screenRect);
  static void ClearTextInputRect();
  static bool HasTextInputRect() { return _hasInputRect; }
  static const Rect& TextInputRect() { return _inputRect; }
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
  static inline std::vector<EditEvent> _queuedEdits, _frameEdits;
  static inline Rect _inputRect;
  static inline bool _hasInputRect = false;
  static inline std::vector<Touch> _touches;
  static inline Vec2 _mouse;
};

}  // namespace engine
