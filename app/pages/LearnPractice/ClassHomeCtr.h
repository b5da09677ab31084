// ClassHomeCtr: the course menu's panels open and close through the popup stack when it is alive.
// Unlike the other pages it leaves the stack as it is when its scene goes.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ClassHomeCtr : public engine::Component {
 public:
  void OpenObject(engine::GameObject* go);
  void CloseObject(engine::GameObject* go);
};
