// GratingFixture: the test page with a grating canvas on a landscape 2048 x 1536 screen (one
// screen pixel per canvas unit), the stand-in server serving the grating bundles, a grating list
// of the test's own, and the steps that run the canvas until its pictures have arrived.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/grating/RasterAllManager.h"
#include "app/grating/RasterManager.h"
#include "app/grating/TypeRunRaster.h"
#include "engine/media/Texture.h"
#include "engine/platform/Screen.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuildPaths.h"

namespace gratingtest {

class GratingFixture : public lumi::testing::AppFixture {
 protected:
  static constexpr const char* CANVAS = "Canvas/Stage/GratingCanvas";

  void SetUp() override {
    AppFixture::SetUp();
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    engine::Screen::SetResolution(2048, 1536);
  }

  // Shows the grating `cnName` (of `list`, when given, instead of the built-in list) on the page.
  void Open(const std::string& cnName, const std::string& list = "") {
    if (!list.empty()) RasterAllManager::GetInstance().InitOldAllRaster(list);
    GameStatic::RasterCNName = cnName;
    ASSERT_TRUE(
        LoadScene(buildpaths::TestDir() + "/app/grating/GratingCanvas/GratingPage.scene.json"));
    ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->PendingPictures() == 0; }));
    Frames(2);
  }
  RasterManager* Manager() {
    auto* g = engine.Find(CANVAS);
    return g ? g->GetComponent<RasterManager>() : nullptr;
  }
  TypeRunRaster* Display() {
    auto* g = engine.Find(std::string(CANVAS) + "/Raster");
    return g ? g->GetComponent<TypeRunRaster>() : nullptr;
  }
  // A shot of the screen, kept in the build folder (shots/grating/) for a person to look at and
  // read back as pixels; the texture lives until the test ends.
  engine::Texture* ShotPixels(const std::string& name) {
    std::string folder = buildpaths::BinaryDir() + "/shots/grating";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/" + name;
    if (!Shot(path)) return nullptr;
    auto t = engine::Texture::FromFile(path);
    EXPECT_TRUE(t.Ok()) << t.ErrorText();
    return t.Ok() ? t.Value() : nullptr;
  }
};

}  // namespace gratingtest
