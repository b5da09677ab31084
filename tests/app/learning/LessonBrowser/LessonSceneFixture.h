// LessonSceneFixture: a lesson's package scene played headless with its package folder and the
// media the build generated for it, in landscape as the scene switcher shows the lessons; taps
// by path, the sound players that play now, and shots for people to look at.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Driver.h"
#include "tests/support/BuildPaths.h"

namespace lessontest {

class LessonSceneFixture : public ::testing::Test {
 protected:
  LessonSceneFixture() {
    engine::Screen::Reset();
    engine::Screen::SetResolution(2048, 1536);
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  }
  ~LessonSceneFixture() override { engine::Screen::Reset(); }

  // Loads content/packages/<package>/Study/Stu_0/<package>/<package>.scene.json and runs the
  // first frames (the controllers lay out their lists on their first frame).
  void Load(const std::string& package) {
    std::string src = buildpaths::SourceDir() + "/content/packages/" + package;
    auto r = driver.LoadScene(src + "/Study/Stu_0/" + package + "/" + package + ".scene.json",
                              {src, buildpaths::BinaryDir() + "/media/package/" + package});
    ASSERT_TRUE(r) << r.ErrorText();
    driver.RunFrames(3);
  }
  void Tap(const std::string& path) {
    auto r = driver.Tap(path);
    ASSERT_TRUE(r) << r.ErrorText();
  }
  bool Active(const std::string& path) {
    auto* g = driver.Find(path);
    return g && g->ActiveInHierarchy();
  }
  // The paths of the objects whose sound player plays now.
  std::vector<std::string> Playing() {
    std::vector<std::string> out;
    for (auto* scene : driver.GetEngine().LoadedScenes())
      for (auto* root : scene->Roots())
        for (auto* s : root->GetComponentsInChildren<engine::AudioSource>(true))
          if (s->IsPlaying()) out.push_back(s->Owner()->Path());
    return out;
  }
  // Writes build/<cfg>/shots/<name>, drawn by the headless back end.
  void Shot(const std::string& name) {
    auto backend = engine::Backend::CreateHeadless();
    ASSERT_TRUE(backend) << backend.ErrorText();
    // The lessons are landscape; the back end starts as a phone held upright.
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    driver.RunFrames(1);
    auto r = backend.Value()->Screenshot(buildpaths::BinaryDir() + "/shots/" + name);
    EXPECT_TRUE(r) << r.ErrorText();
  }

  engine::Driver driver;
};

}  // namespace lessontest
