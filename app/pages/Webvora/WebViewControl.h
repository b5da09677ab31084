// WebViewControl: the controller of the in-app web page. On its first frame it suspends the back
// key (GameStatic.IsSetActiveRequest), turns the screen to landscape for a landscape page (waiting
// a second for the turn) and opens GameStatic.WebViewUrl in its page. ButtonSceneBack leaves for
// the scene the preference "BackScene" names ("Specialteam" without one). The back key and the
// orientation come back whichever way the scene goes, its destroy hook included, and only once.
#pragma once
#include <string>

#include "app/framework/tools/BehaviourSingleton.h"
#include "engine/platform/Screen.h"
#include "engine/task/Task.h"

class WebViewPage;

class WebViewControl : public BehaviourSingleton<WebViewControl> {
 public:
  static constexpr const char* BACK_SCENE_KEY = "BackScene";
  static constexpr const char* DEFAULT_BACK_SCENE = "Specialteam";

  engine::Handle<WebViewPage> Page;

  // Opens `url` in the web page scene, turned to portrait or landscape, and has its way back
  // lead to `backScene`.
  static void Open(const std::string& url, bool portrait, const std::string& backScene);
  void ButtonSceneBack();
  void IsPortraitSet();
  // Lets the back key reach the popup stack again (when this page had suspended it).
  void RestoreBackKey();

  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task Opening();

  engine::ScreenOrientation _orientation = engine::ScreenOrientation::Portrait;
  bool _backKeySuspended = false;
};
