/*
 * Shows or hides one eye's view by activating its root object, so the mask acts as an on/off
 * switch and filters nothing by layer.
 */
#include "app/vision/StrabismusSelfTest/SSEyeView.h"

#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(SSEyeView) {
  t.Field("Root", &SSEyeView::Root);
  t.Field("TimerRenderer", &SSEyeView::TimerRenderer);
  t.Field("LevelToggleObg", &SSEyeView::LevelToggleObg);
  t.Field("LevelToggles", &SSEyeView::LevelToggles);
  t.Field("LevelPos", &SSEyeView::LevelPos);
  t.Field("ImageLevelSize", &SSEyeView::ImageLevelSize);
  t.Field("CullingMask", &SSEyeView::CullingMask);
}

void SSEyeView::SetCullingMask(int mask) {
  CullingMask = mask;
  if (engine::GameObject* root = Root.Get()) root->SetActive(mask != 0);
}

// False as well when a parent of the root is inactive, whatever the mask says.
bool SSEyeView::Showing() const {
  const engine::GameObject* root = Root.Get();
  return root && root->ActiveInHierarchy();
}
