// TextFromAsset: fills the Text component of its object with a text asset (a file of the scene's
// package or of the built-in content) when the object is created, so that long texts such as
// agreements and lists live in files of their own rather than inside the scene.
#pragma once
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"

namespace engine {

class TextFromAsset : public Component {
 public:
  TextAssetRef Asset;

  // Copies the asset's text into the object's Text (nothing without either).
  void Apply();
  void OnCreate() override { Apply(); }
};

}  // namespace engine
