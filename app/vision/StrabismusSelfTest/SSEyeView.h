// SSEyeView: one eye's half of the head-mounted screen. It stands in for that eye's camera: the
// view root holds its own copy of the stimulus (the picture and the points), and a culling mask
// of 1 shows the root, 0 hides it, so that eye sees nothing. Points are plain images laid out in
// the view's own rectangle (bottom-left origin), from the view's eight edge anchors.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class SSEyeView : public engine::Component {
 public:
  engine::Handle<engine::GameObject> Root;  // shown while the mask is 1
  engine::Handle<engine::Image> TimerRenderer;
  engine::Handle<engine::GameObject> LevelToggleObg;
  std::vector<engine::Handle<engine::Image>> LevelToggles;
  std::vector<engine::Handle<engine::GameObject>> LevelPos;
  engine::Handle<engine::GameObject> ImageLevelSize;
  int CullingMask = 1;

  void SetCullingMask(int mask);
  bool Showing() const;
};
