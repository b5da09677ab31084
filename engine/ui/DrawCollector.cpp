/*
 * Walks canvas trees into batches, one per root canvas or nested canvas with a different order,
 * then sorts the batches and joins their commands into one list. Commands are moved out while
 * joining, so a batch's list is spent after Emit and is cleared when NewBatch takes it again.
 */
#include "engine/ui/DrawCollector.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipProvider.h"
#include "engine/ui/Graphic.h"

namespace engine {

size_t DrawCollector::NewBatch(int sortOrder) {
  // Batches beyond _used are leftovers from earlier frames; taking them again keeps the capacity
  // of their command vectors.
  if (_used == _batches.size()) _batches.emplace_back();
  Batch& b = _batches[_used];
  b.SortOrder = sortOrder;
  b.Sequence = _used;
  b.List.Clear();
  return _used++;
}

void DrawCollector::Walk(GameObject& obj, size_t batch, bool isBatchRoot) {
  if (!obj.ActiveInHierarchy()) return;
  if (!isBatchRoot) {
    Canvas* c = obj.GetComponent<Canvas>();
    // In a batch of order 0, a nested canvas of order 5 starts its own batch, while one of order 0
    // stays in this one.
    if (c && c->IsActiveAndEnabled() && c->SortOrder != _batches[batch].SortOrder) {
      Walk(obj, NewBatch(c->SortOrder), true);
      return;
    }
  }
  ++_visited;
  int clips = 0;
  for (auto& comp : obj.AllComponents()) {
    if (!comp->IsAlive() || !comp->IsActiveAndEnabled()) continue;
    auto* g = dynamic_cast<Graphic*>(comp.get());
    if (!g || !obj.Rect.Laid) continue;
    try {
      // `_batches` may grow while a nested canvas is walked, so index it afresh each time.
      g->Draw(_batches[batch].List);
      // Reached only when Draw returns; a graphic that throws is logged and not counted, and its
      // siblings still draw.
      ++_drawn;
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "Draw of " + comp->TypeName() + " on " + obj.Path());
    }
  }
  for (auto& comp : obj.AllComponents()) {
    if (!comp->IsAlive() || !comp->IsActiveAndEnabled()) continue;
    auto* cp = dynamic_cast<ClipProvider*>(comp.get());
    Rect r;
    if (cp && cp->ChildClipRect(r)) {
      _batches[batch].List.Commands.emplace_back(PushClip{r});
      ++clips;
    }
  }
  for (GameObject* child : obj.Children()) Walk(*child, batch, false);
  // One pop for each push made above, so providers that gave no rectangle add none and the nesting
  // stays balanced.
  for (int i = 0; i < clips; ++i) _batches[batch].List.Commands.emplace_back(PopClip{});
}

void DrawCollector::Gather(GameObject& root) {
  if (!root.ActiveInHierarchy()) return;
  Canvas* c = root.GetComponent<Canvas>();
  if (!c || !c->IsActiveAndEnabled()) return;
  Walk(root, NewBatch(c->SortOrder), true);
}

void DrawCollector::Emit(DrawList& out) {
  std::vector<Batch*> order;
  order.reserve(_used);
  for (size_t i = 0; i < _used; ++i) order.push_back(&_batches[i]);
  std::stable_sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) {
    if (a->SortOrder != b->SortOrder) return a->SortOrder < b->SortOrder;
    return a->Sequence < b->Sequence;
  });
  // Starts from what `out` already holds, since CollectCanvas appends without clearing.
  size_t total = out.Commands.size();
  for (Batch* b : order) total += b->List.Commands.size();
  out.Commands.reserve(total);
  for (Batch* b : order)
    for (auto& cmd : b->List.Commands) out.Commands.push_back(std::move(cmd));
}

void DrawCollector::Collect(DrawList& out) {
  out.Clear();
  _used = 0;
  _visited = _drawn = 0;
  Engine* e = Engine::Current();
  if (!e) return;
  for (Scene* s : e->LoadedScenes())
    for (GameObject* root : s->Roots()) Gather(*root);
  Emit(out);
}

void DrawCollector::CollectCanvas(GameObject& root, DrawList& out) {
  _used = 0;
  _visited = _drawn = 0;
  Gather(root);
  Emit(out);
}

}  // namespace engine
