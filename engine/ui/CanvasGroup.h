// CanvasGroup: alpha and input switches for a whole subtree. Graphics below it draw with their
// alpha multiplied by every group's Alpha up to the root (or to a group with IgnoreParentGroups);
// with BlocksRaycasts off nothing below it is hit, with Interactable off no Selectable below it
// takes input.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float Alpha = 1;
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;

  void SetAlpha(float alpha) { Alpha = alpha; }

  // Product of the alphas of the groups on `object` and above it.
  static float AlphaFor(const GameObject& object);
  static bool InteractableFor(const GameObject& object);
  static bool BlocksRaycastsFor(const GameObject& object);
};

}  // namespace engine
