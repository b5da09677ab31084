// SetActiveRequest: the popup stack of the persistent app canvas. OpenObject shows a panel and
// lists it once (oldest first), CloseObject hides it and unlists it, ClearObject forgets every
// entry without hiding anything. Each frame the back key closes the top entry or, with none,
// toggles the quit panel; nothing happens while GameStatic::IsSetActiveRequest is set. A panel
// opened with its own back action (a lesson's player, say, which must stop as its back button
// stops it) is unlisted and that action runs instead of the plain hiding.
#pragma once
#include <functional>
#include <vector>

#include "app/framework/tools/BehaviourSingleton.h"
#include "engine/core/GameObject.h"

class SetActiveRequest : public BehaviourSingleton<SetActiveRequest> {
 public:
  void OpenObject(engine::GameObject* go);
  // As OpenObject; the back key then runs `onBack` for this entry (listed again, the entry keeps
  // the last action given).
  void OpenObjectWithBack(engine::GameObject* go, std::function<void()> onBack);
  void CloseObject(engine::GameObject* go);
  void ClearObject();

  // The live listed panels, oldest first (entries whose scene has gone are left out).
  std::vector<engine::GameObject*> Objects() const;

  void OnUpdate() override;

 private:
  // Drops entries whose object was destroyed with its scene, so the back key reaches live ones.
  void DropDestroyed();

  struct Entry {
    engine::Handle<engine::GameObject> Object;
    std::function<void()> OnBack;  // empty: the back key hides the object
  };
  std::vector<Entry> _objects;
};
