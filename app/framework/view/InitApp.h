// InitApp: the start-up component of the first scene. When created it selects the host play
// mode, creates the cache folders (DATAPACKET last) and reads whether the privacy statement was
// accepted; from its first frame it waits FirstNavigationSeconds of scaled time, restores the
// saved login and opens "HomePage" (logged in) or "LoginRegister" through the scene switcher.
#pragma once
#include <string>
#include <vector>

#include "app/framework/config/GameStatic.h"
#include "engine/core/Component.h"
#include "engine/task/Task.h"

class InitApp : public engine::Component {
 public:
  static constexpr float FirstNavigationSeconds = 4.1f;

  // A scene value that nothing reads: the play mode comes from GameStatic::UpdateMode.
  ::UpdateMode UpdateMode = ::UpdateMode::OfflinePlayMode;

  void OnCreate() override;
  void OnStart() override;

  // The cache folders in the order start-up creates them.
  static std::vector<std::string> CacheFolders();

 private:
  engine::Task FirstNavigation();
};
