// BootProbe: start-up markers for the boot benchmark. Added to a window run's engine when the
// environment variable LUMI_BOOT_PROBE is set, it prints "boot: first frame rendered" once the
// first frame has been drawn and "boot: scene NAME" whenever another scene becomes the active one,
// each on its own flushed stdout line. It changes nothing in the app.
#pragma once
#include <string>

#include "engine/core/Engine.h"

class BootProbe : public engine::System {
 public:
  static constexpr const char* EnvironmentSwitch = "LUMI_BOOT_PROBE";
  // Adds the probe when the switch is set.
  static void InstallIfAsked(engine::Engine& engine);

  explicit BootProbe(engine::Engine& engine) : _engine(engine) {}
  void OnFrame(engine::Stage stage) override;
  int Order() const override { return 1000000; }

 private:
  engine::Engine& _engine;
  bool _firstFrame = true;
  std::string _scene;
};
