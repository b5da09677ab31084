// SSScreenSpace: the one place where the point layout's positions (origin at the lower-left
// corner of a view, y up, in canvas units) meet the objects of the scene. Works on hidden
// objects too: a hidden subtree is not laid out, so sizes come from the rect values and the
// nearest laid-out parent.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

struct SSScreenSpace {
  // The size of an object's rectangle in canvas units.
  static engine::Vec2 SizeOf(const engine::GameObject* obj);
  // The centre of `obj` in its parent's rectangle, from the parent's lower-left corner.
  static engine::Vec2 PositionInParent(const engine::GameObject* obj);
  // Puts the pivot of `obj` at `pos`, measured from its parent's lower-left corner.
  static void PlaceInParent(engine::GameObject* obj, engine::Vec2 pos);
};
