// EventSystem: the Input stage of the interface. It raycasts each pointer event through the
// graphics of all canvases (topmost first: higher canvas SortOrder, then later in the tree) and
// sends down, up, click, enter, exit and drag events; a press that moves more than DragThreshold
// pixels becomes a drag and no longer clicks. Mouse and each finger are tracked apart. Hits
// honour RaycastTarget, the clips of masks above a graphic and CanvasGroup.BlocksRaycasts.
#pragma once
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

class EventSystem : public System {
 public:
  static EventSystem* Current();
  void OnFrame(Stage stage) override;
  int Order() const override { return 10; }

  // Every raycast-target graphic under the screen point, topmost first.
  std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;
  // Whether the pointer (mouse -1 or a finger) is over an interface element now.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // Handles one pointer event at once (the backend's events arrive through Input).
  void Process(const PointerEvent& e);

  // The selected object (focus of input fields): set by presses or by code.
  GameObject* CurrentSelected() const { return _selected.Get(); }
  void SetSelectedGameObject(GameObject* object);

  float DragThreshold = 10;  // pixels

 private:
  struct PointerState {
    Vec2 Position, PressPosition;
    GameObject* Press = nullptr;  // guarded by the handles below
    Handle<GameObject> PressH, ClickH, DragH, HoverH;
    bool Down = false, Dragging = false;
  };
  std::map<int, PointerState> _pointers;
  Handle<GameObject> _selected;
};

}  // namespace engine
