// HotUpdateSystem: the system panels of the persistent app canvas: the power-on splash (shown
// for SplashSeconds, then destroyed), the waiting overlay of backend requests, the
// data-request-failed and login-expired panels, the quit confirmation that the back key toggles
// and the window-mode panel. The panels and their buttons are scene data; the buttons call the
// handlers below.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

class HotUpdateSystem : public engine::Component {
 public:
  static constexpr float SplashSeconds = 4.1f;
  // The splash GIF on the content server, below HttpsConfig::ResourceUrl.
  static constexpr const char* SplashGif = "/Texture/Gif/InitRuntix/PowerOn0.gif";

  engine::Handle<engine::GameObject> LoginExpired;
  engine::Handle<engine::GameObject> AndroidQuit;
  engine::Handle<engine::GameObject> PowerOn;
  engine::Handle<engine::GameObject> WaitWeb;
  engine::Handle<engine::GameObject> DateRequest;
  engine::Handle<engine::GameObject> WindowsSet;
  engine::Handle<engine::GameObject> Window;
  engine::Handle<engine::GameObject> FullScreen;

  void InitSystemSetting();
  // Shows the splash, plays its GIF and destroys it after SplashSeconds of scaled time.
  void PlayPowerOn();
  void OpenDateRequest();
  void OpenLoginExpired();
  // Hides the login-expired panel and logs out (saved login cleared, popups forgotten, login page).
  void ButtonLoginExpired();
  // Shows the quit confirmation when it is not active in the hierarchy, hides it otherwise.
  void QuitAppPanelSet();
  void ButtonQuit();
  void WaitLoadActiveSet(bool isPopup);
  void SetActiveClose(engine::GameObject* obj);
  // Loads the active scene again.
  void LoadLocalScene();
  // Toggles the window-mode panel; when shown, offers the mode the screen is not in.
  void WindowsPanelSet();
  // Two thirds of the current size (integer division first), windowed.
  void ButtonWindowScreen();
  // The largest supported resolution, full screen (the current size when none is reported).
  void ButtonFullScreen();

 private:
  engine::Task PowerOnTask();
};
