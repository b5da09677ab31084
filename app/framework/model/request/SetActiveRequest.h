// SetActiveRequest: the popup stack of the persistent app canvas. OpenObject shows a panel and
// lists it once (oldest first), CloseObject hides it and unlists it, ClearObject forgets every
// entry without hiding anything. Each frame the back key closes the top entry or, with none,
// toggles the quit panel; nothing happens while GameStatic::IsSetActiveRequest is set.
#pragma once
#include <vector>

#include "app/framework/tools/BehaviourSingleton.h"
#include "engine/core/GameObject.h"

class SetActiveRequest : public BehaviourSingleton<SetActiveRequest> {
 public:
  void OpenObject(engine::GameObject* go);
  void CloseObject(engine::GameObject* go);
  void ClearObject();

  // The live listed panels, oldest first (entries whose scene has gone are left out).
  std::vector<engine::GameObject*> Objects() const;

  void OnUpdate() override;

 private:
  // Drops entries whose object was destroyed with its scene, so the back key reaches live ones.
  void DropDestroyed();

  std::vector<engine::Handle<engine::GameObject>> _objects;
};
