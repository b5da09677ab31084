// UILayout: the Layout stage. For every root object with a Canvas it computes the canvas scale
// from the screen size and places each active object's rectangle from its anchors, pivot, size,
// position, rotation and scale; layout controllers size and arrange children on the way.
#pragma once
#include "engine/core/Engine.h"

namespace engine {

class Canvas;

class UILayout : public System {
 public:
  void OnFrame(Stage stage) override;
  // A scene that was just loaded is laid out at once, so that its first-frame hooks read the
  // sizes it will have (the Layout stage comes after them).
  void OnSceneLoaded(Scene&) override { LayoutAll(); }
  // Lays out every canvas now (tests and the driver call it after changing values).
  static void LayoutAll();
  static void LayoutCanvas(GameObject& root, Canvas& canvas, float screenW, float screenH);
  static void LayoutObject(GameObject& obj, const RectTransform& parent);
};

}  // namespace engine
