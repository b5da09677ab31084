// TrainGroupItem: one group row of the number lesson: its title picture (hidden without one)
// and the container of its item buttons, reused by index and copied from the template when
// missing.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class TrainGroupItem : public engine::Component {
 public:
  engine::Handle<engine::Image> TitleImage;
  engine::Handle<engine::GameObject> TitleObj;
  engine::Handle<engine::GameObject> ButtonsContent;

  void InitGroup(const engine::SpriteRef& title);
  engine::GameObject* GetOrCreateChild(int index, const engine::GameObject* itemTemplate);
  void HideExtraChildren(int activeCount);
};
