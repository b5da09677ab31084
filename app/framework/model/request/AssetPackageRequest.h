// AssetPackageRequest: the scene switcher on the persistent app canvas. UpdatePackage(scene)
// looks the name up in the scene table, shows the loading panel, brings the scene's content
// package up to date (reporting to the loading panel as the IUpdater), runs the global reset,
// loads the scene in place of the current one, hides the loading panel, sets the orientation and
// the canvas reference size of the entry, and runs the callback. One switch runs at a time: a
// switch asked for while another is under way is refused with a warning, except one asked for
// with UpdatePackageWhenFree, which waits for the running one to end.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/framework/model/scenes/IUpdater.h"
#include "app/framework/model/scenes/NativeSceneConfig.h"
#include "app/framework/tools/BehaviourSingleton.h"
#include "engine/task/Task.h"

class AssetPackageRequest : public BehaviourSingleton<AssetPackageRequest>, public IUpdater {
 public:
  using Action = std::function<void()>;

  // Starts the switch and returns at once.
  void UpdatePackage(const std::string& scene, Action action = nullptr);
  // For a switch that follows a login change, which must not be lost: starts it now, or while a
  // switch runs keeps it to start when that one has ended (whatever its outcome). Of the kept
  // switches only the last asked for runs.
  void UpdatePackageWhenFree(const std::string& scene, Action action = nullptr);
  // Repeats the last switch (the package error panel's reload).
  void RestUpdatePackage();
  // A switch is under way (from the call until its scene is loaded or its update failed).
  bool IsSwitching() const { return _runningSwitch != 0; }

  void OnMessage(const std::string& msg) override;
  void OnProgress(float progress) override;
  void OnVersion(const std::string& ver) override;
  void OnUpdateFinish(bool result, const std::optional<std::string>& error) override;

  // The target of the last call (also when its name was not in the table).
  const std::optional<NativeSceneConfig::Config>& LastConfig() const { return _config; }
  const std::string& LastScene() const { return _scene; }

  static constexpr const char* BUSY_WARNING = "场景切换进行中，已忽略切换到:";

 private:
  engine::Task Switch(NativeSceneConfig::Config config);
  // `switchId`: the switch this load belongs to (0: a load asked for outside a switch).
  engine::Task SceneLoad(int switchId);
  // Starts the kept switch once no switch runs.
  void StartKeptSwitch();

  std::optional<NativeSceneConfig::Config> _config;
  Action _action;
  std::string _scene;
  int _switchSerial = 0;
  int _runningSwitch = 0;       // id of the switch under way, 0 when none
  bool _inUpdate = false;       // inside the package update of a switch
  bool _loadRequested = false;  // the update finished successfully
  struct KeptSwitch {
    std::string Scene;
    Action Callback;
  };
  std::optional<KeptSwitch> _kept;  // asked for with UpdatePackageWhenFree during a switch
};
