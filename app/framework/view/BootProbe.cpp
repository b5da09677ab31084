/*
 * Polls once a frame, comparing the active scene's name with the last one printed, so no
 * scene-change event is needed.
 */
#include "app/framework/view/BootProbe.h"

#include <cstdio>
#include <cstdlib>
#include <typeindex>

void BootProbe::InstallIfAsked(engine::Engine& engine) {
  if (!std::getenv(EnvironmentSwitch)) return;
  engine.AddSystem(typeid(BootProbe), std::make_unique<BootProbe>(engine));
}

void BootProbe::OnFrame(engine::Stage stage) {
  // The destroy stage follows the render stage: this frame has been drawn.
  if (stage != engine::Stage::Destroy) return;
  if (_firstFrame) {
    _firstFrame = false;
    std::printf("boot: first frame rendered\n");
    std::fflush(stdout);
  }
  engine::Scene* active = _engine.ActiveScene();
  // A new scene with the same name as the last printed one gives no marker.
  if (active && active->Name() != _scene) {
    _scene = active->Name();
    std::printf("boot: scene %s\n", _scene.c_str());
    std::fflush(stdout);
  }
}
