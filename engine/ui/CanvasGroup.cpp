/*
 * Combines the groups on an object and its ancestors: alphas multiply, while each input switch
 * must be on in every group visited. The three queries share one upward walk and compute the
 * answer afresh on each call, so a changed field counts at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(CanvasGroup) {
  t.Field("Alpha", &CanvasGroup::Alpha);
  t.Field("Interactable", &CanvasGroup::Interactable);
  t.Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
  t.Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
  t.Handler("SetAlpha", &CanvasGroup::SetAlpha);
}

namespace {
// Walks the groups from `object` up; `visit` returns false to stop early.
template <typename F>
void ForGroups(const GameObject& object, F&& visit) {
  for (const GameObject* g = &object; g; g = g->Parent()) {
    bool stop = false;
    for (auto& c : g->AllComponents()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->IsActiveAndEnabled()) continue;
      if (!visit(*group)) return;
      stop = stop || group->IgnoreParentGroups;
    }
    // Checked only after the whole object is visited, so the group that ignores its parents, and
    // other groups beside it, still count.
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::AlphaFor(const GameObject& object) {
  float a = 1;
  ForGroups(object, [&](const CanvasGroup& g) {
    // Two nested groups of 0.5 give 0.25; with no group the result stays 1.
    a *= g.Alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableFor(const GameObject& object) {
  bool on = true;
  ForGroups(object, [&](const CanvasGroup& g) {
    on = on && g.Interactable;
    return on;
  });
  return on;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject& object) {
  bool on = true;
  ForGroups(object, [&](const CanvasGroup& g) {
    on = on && g.BlocksRaycasts;
    return on;
  });
  return on;
}

}  // namespace engine
