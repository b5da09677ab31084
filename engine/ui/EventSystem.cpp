/*
 * Turns the frame's pointer events into handler calls. Each event is raycast against all canvases,
 * updates enter and exit, and then drives press, drag and click by its phase. State kept per
 * pointer id links the phases: Began stores the press, click and drag targets, later phases use
 * them, and release clears them. Targets are held as handles, since handlers may destroy objects
 * in between.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipProvider.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Exists only for its initialiser, which registers the system's factory during static
// initialisation.
const bool registered = [] {
  Engine::RegisterSystem(typeid(EventSystem),
                         [](Engine&) { return std::make_unique<EventSystem>(); });
  return true;
}();

// The nearest object from `g` up that has a component implementing H.
template <typename H>
std::pair<GameObject*, H*> FindHandler(GameObject* g) {
  // Climbs from the hit object, so a click on a label reaches the button around it.
  for (; g; g = g->Parent())
    for (auto& c : g->AllComponents())
      if (c->IsActiveAndEnabled())
        if (H* h = dynamic_cast<H*>(c.get())) return {g, h};
  return {nullptr, nullptr};
}

template <typename H, typename F>
void Send(GameObject* target, F&& call) {
  if (!target) return;
  // Calls every active component on the target that implements H, not just the first one found by
  // FindHandler.
  for (auto& c : target->AllComponents())
    if (c->IsActiveAndEnabled())
      if (H* h = dynamic_cast<H*>(c.get())) {
        Component* comp = c.get();
        Engine::Guard("pointer event", comp, [&] { call(*h); });
      }
}

struct Hit {
  GameObject* Object;
  int SortOrder;
  int Depth;  // draw order index: later is on top
};

// `clipped`: a mask above cuts the point away; `blocked`: a CanvasGroup above blocks raycasts.
void Collect(GameObject* g, int sortOrder, Vec2 p, int& index, std::vector<Hit>& hits, bool clipped,
             bool blocked) {
  if (!g->ActiveInHierarchy()) return;
  if (Canvas* c = g->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) sortOrder = c->SortOrder;
  // Ignoring parents is applied before the group's own switch, so a group that ignores its parents
  // but has BlocksRaycasts off still blocks.
  for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
    if (!group->IsActiveAndEnabled()) continue;
    if (group->IgnoreParentGroups) blocked = false;
    if (!group->BlocksRaycasts) blocked = true;
  }
  // Tested before this object's own clips, which affect only its children. The break records an
  // object once, however many of its graphics are hit.
  if (!clipped && !blocked)
    for (Graphic* gr : g->GetComponents<Graphic>())
      if (gr->IsActiveAndEnabled() && gr->RaycastTarget && gr->Tint.a > 0 && gr->HitTest(p)) {
        hits.push_back({g, sortOrder, index});
        break;
      }
  ++index;
  if (!clipped)
    for (const ClipProvider* clip : ClipProvider::On(*g))
      if (!clip->ClipContains(p)) clipped = true;
  // The index is shared by reference and numbers objects in draw order; the two flags go by value,
  // so one branch cannot affect its siblings. A blocked subtree is still walked because a group
  // inside may ignore its parents.
  for (GameObject* ch : g->Children()) Collect(ch, sortOrder, p, index, hits, clipped, blocked);
}

}  // namespace

EventSystem* EventSystem::Current() {
  return Engine::Current() ? Engine::Current()->Get<EventSystem>() : nullptr;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 p) const {
  std::vector<Hit> hits;
  // Runs on across roots and scenes, so between canvases of equal SortOrder the later root is on
  // top.
  int index = 0;
  if (Engine* e = Engine::Current())
    for (Scene* s : e->LoadedScenes())
      for (GameObject* root : s->Roots())
        if (root->GetComponent<Canvas>()) Collect(root, 0, p, index, hits, false, false);
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.SortOrder != b.SortOrder) return a.SortOrder > b.SortOrder;
    return a.Depth > b.Depth;
  });
  std::vector<GameObject*> out;
  for (auto& h : hits) out.push_back(h.Object);
  return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = _pointers.find(pointerId);
  // An id with no stored state, such as a touch that has ended, falls back to the mouse position.
  Vec2 p = it != _pointers.end() ? it->second.Position : Input::MousePosition();
  return !RaycastAll(p).empty();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = _selected.Get();
  if (old == object) return;
  // Stored before any handler runs, so a deselect handler already sees the new selection. Passing
  // nullptr just clears it.
  _selected.Reset(object);
  Send<DeselectHandler>(old, [&](auto& h) { h.OnDeselect(); });
  // A deselect handler may have selected something else meanwhile.
  if (_selected.Get() == object) Send<SelectHandler>(object, [&](auto& h) { h.OnSelect(); });
}

void EventSystem::OnFrame(Stage stage) {
  if (stage != Stage::Input) return;
  for (const PointerEvent& e : Input::PointerEvents()) Process(e);
}

void EventSystem::Process(const PointerEvent& e) {
  PointerState& s = _pointers[e.Id];
  PointerEventData data;
  data.PointerId = e.Id;
  // Must be taken before the stored position is overwritten below.
  data.Delta = e.Position - s.Position;
  data.Position = e.Position;
  s.Position = e.Position;
  auto hits = RaycastAll(e.Position);
  GameObject* top = hits.empty() ? nullptr : hits.front();
  data.Hit = top;

  // Enter and exit follow the topmost object under the pointer.
  GameObject* hover = s.HoverH.Get();
  // Ids from 0 up stop hovering when they end; negative ids keep hovering after release.
  GameObject* newHover = (e.Phase == PointerPhase::Ended && e.Id >= 0) ? nullptr : top;
  if (hover != newHover) {
    Send<PointerExitHandler>(hover, [&](auto& h) { h.OnPointerExit(data); });
    // Ancestors common to the old and new object get neither call: moving from child B to child C
    // of the same panel exits B and enters C, and the panel hears nothing.
    for (GameObject* p = hover ? hover->Parent() : nullptr; p; p = p->Parent())
      if (!newHover || !(newHover == p || newHover->IsChildOf(p)))
        Send<PointerExitHandler>(p, [&](auto& h) { h.OnPointerExit(data); });
    Send<PointerEnterHandler>(newHover, [&](auto& h) { h.OnPointerEnter(data); });
    for (GameObject* p = newHover ? newHover->Parent() : nullptr; p; p = p->Parent())
      if (!hover || !(hover == p || hover->IsChildOf(p)))
        Send<PointerEnterHandler>(p, [&](auto& h) { h.OnPointerEnter(data); });
    s.HoverH.Reset(newHover);
  }

  switch (e.Phase) {
    case PointerPhase::Began: {
      s.Down = true;
      s.Dragging = false;
      s.PressPosition = e.Position;
      data.PressPosition = e.Position;
      auto [press, ph] = FindHandler<PointerDownHandler>(top);
      s.PressH.Reset(press);
      s.ClickH.Reset(FindHandler<PointerClickHandler>(top).first);
      // The nearest object that handles the start of a drag wins; one with only DragHandler is
      // used when no such object exists up the chain.
      s.DragH.Reset(FindHandler<BeginDragHandler>(top).first
                        ? FindHandler<BeginDragHandler>(top).first
                        : FindHandler<DragHandler>(top).first);
      data.PointerPress = press;
      GameObject* select = FindHandler<SelectHandler>(top).first;
      // A press on something without a SelectHandler above it passes nullptr and so clears the
      // selection, before the press itself is delivered.
      if (select != _selected.Get()) SetSelectedGameObject(select);
      if (press) Send<PointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(data); });
      break;
    }
    case PointerPhase::Moved:
    case PointerPhase::Stationary: {
      if (!s.Down) break;
      data.PressPosition = s.PressPosition;
      data.PointerPress = s.PressH.Get();
      GameObject* drag = s.DragH.Get();
      // The distance is measured from the press point, and crossing it sends begin and the first
      // drag in the same event. Once started, the drag goes on even if the pointer comes back.
      if (!s.Dragging && drag && (e.Position - s.PressPosition).Length() >= DragThreshold) {
        s.Dragging = true;
        data.Dragging = true;
        Send<BeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(data); });
      }
      if (s.Dragging && drag) {
        data.Dragging = true;
        Send<DragHandler>(drag, [&](auto& h) { h.OnDrag(data); });
      }
      break;
    }
    case PointerPhase::Ended:
    case PointerPhase::Canceled: {
      if (!s.Down) break;
      data.PressPosition = s.PressPosition;
      data.PointerPress = s.PressH.Get();
      data.Dragging = s.Dragging;
      // Goes to the object that took the press, wherever the pointer is now.
      Send<PointerUpHandler>(s.PressH.Get(), [&](auto& h) { h.OnPointerUp(data); });
      GameObject* click = s.ClickH.Get();
      // A click needs press and release to resolve to the same click object, with no drag begun.
      // Without a drag target, moving far in between does not prevent it.
      if (e.Phase == PointerPhase::Ended && !s.Dragging && click &&
          FindHandler<PointerClickHandler>(top).first == click)
        Send<PointerClickHandler>(click, [&](auto& h) { h.OnPointerClick(data); });
      if (s.Dragging) Send<EndDragHandler>(s.DragH.Get(), [&](auto& h) { h.OnEndDrag(data); });
      s.Down = s.Dragging = false;
      s.PressH.Reset();
      s.ClickH.Reset();
      s.DragH.Reset();
      // Has to be the last use of the state, since `s` refers to the entry erased here.
      if (e.Id >= 0) _pointers.erase(e.Id);
      break;
    }
  }
}

}  // namespace engine
