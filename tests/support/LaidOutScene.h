// LaidOutScene: a package scene loaded and laid out as the app lays it out at its portrait
// reference size (one canvas unit a pixel), and the box an object covers on that screen.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/framework/config/GameStatic.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Driver.h"
#include "tests/support/BuildPaths.h"

namespace layouttest {

// Screen pixels, y down.
struct ScreenBox {
  float left, top, right, bottom;
};

inline ScreenBox BoxOf(const engine::GameObject& g) {
  const auto& corners = g.Rect.WorldCorners;
  ScreenBox b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const auto& c : corners) {
    b.left = std::min(b.left, c.x);
    b.right = std::max(b.right, c.x);
    b.top = std::min(b.top, c.y);
    b.bottom = std::max(b.bottom, c.y);
  }
  return b;
}

// A fixture over a table of cases, each naming a scene under content/packages.
template <typename Case>
class LaidOutScene : public ::testing::TestWithParam<Case> {
 protected:
  static constexpr int kWidth = 1100, kHeight = 1624;
  LaidOutScene() {
    engine::Screen::Reset();
    engine::Screen::SetResolution(kWidth, kHeight);
    GameStatic::ResetForTests();
  }
  ~LaidOutScene() override {
    GameStatic::ResetForTests();
    engine::Screen::Reset();
  }
  // Loads the scene and runs `frames` frames so that its layout has settled.
  ::testing::AssertionResult Load(const std::string& scene, int frames = 2) {
    auto r = driver.LoadScene(buildpaths::SourceDir() + "/content/packages/" + scene);
    if (!r) return ::testing::AssertionFailure() << scene << ": " << r.ErrorText();
    driver.RunFrames(frames);
    return ::testing::AssertionSuccess();
  }
  engine::Driver driver;
};

}  // namespace layouttest
