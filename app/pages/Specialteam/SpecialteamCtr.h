// SpecialteamCtr: the controller of the specialist-team page. On its first frame it takes the
// view of its child "Specialteam" and starts the daily offer of the lead form; it opens links in
// the browser and empties the popup stack when its scene goes.
#pragma once
#include <string>

#include "app/framework/tools/BehaviourSingleton.h"
#include "engine/core/GameObject.h"

class SpecialteamView;

class SpecialteamCtr : public BehaviourSingleton<SpecialteamCtr> {
 public:
  static constexpr const char* VIEW_CHILD = "Specialteam";

  void OpenURL(std::string url);
  void ButTouchTeacher();
  void OpenObject(engine::GameObject* go);
  void CloseObject(engine::GameObject* go);

  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Handle<SpecialteamView> _view;
};
