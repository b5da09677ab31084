// HomePageCtr: the controller of the home page. On its first frame it takes the view of its child
// "HomePage", restores a saved login and, logged in, asks for the home data; the reply fills
// HomePageMgr and binds the view. Its panels open and close through the popup stack, which it
// empties when its scene goes.
#pragma once
#include "app/framework/tools/BehaviourSingleton.h"
#include "engine/core/GameObject.h"

class HomePageView;

class HomePageCtr : public BehaviourSingleton<HomePageCtr> {
 public:
  static constexpr const char* VIEW_CHILD = "HomePage";

  void PostUserInfo();
  void OpenObject(engine::GameObject* go);
  void CloseObject(engine::GameObject* go);

  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Handle<HomePageView> _view;
};
