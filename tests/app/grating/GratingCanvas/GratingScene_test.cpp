// The grating canvas over a page, as a user sees it: pictures from the content server, a scroll,
// a turn and a picture switch that show between two shots two seconds apart, the turns of a
// combination group, placement in front or behind, and late picture loads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/framework/model/cache/BundleManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "tests/app/grating/Catalogue/LogLines.h"
#include "tests/app/grating/GratingCanvas/GratingFixture.h"

namespace gratingtest {
namespace {

constexpr const char* kTestList =
    "向右,coarse_checkerboard_blackandwhite,3,51\n"
    "顺时,coarse_spiral_blackandwhite,4,20\n"
    "闪烁,pictureswitch_easy_checkerboard_blackandwhite,6,250\n"
    "呼吸,pictureswitch_general_oblique_redandblue,7,250\n"
    "向上,oblique_blackandwhite,0,1000";

struct Rgba {
  int r, g, b;
};
Rgba At(const engine::Texture& t, int x, int y) {
  const uint8_t* p = t.Pixels() + (static_cast<size_t>(y) * t.Width() + x) * 4;
  return {p[0], p[1], p[2]};
}
bool Near(Rgba a, Rgba b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 96;
}

// The share of the points for which `same` holds.
double Share(int count, const std::function<bool(int)>& same) {
  int hits = 0;
  for (int i = 0; i < count; ++i) hits += same(i) ? 1 : 0;
  return static_cast<double>(hits) / count;
}

class GratingSceneTest : public GratingFixture {
 protected:
  engine::GameObject* Rect(const std::string& name) {
    return engine.Find(std::string(CANVAS) + "/Raster/" + name);
  }
  // Screen pixels of the stage's inner part (well inside the grating, y down).
  static constexpr int X0 = 200, X1 = 1800, Y0 = 400, Y1 = 1300;
};

TEST_F(GratingSceneTest, AnUnknownNameShowsTheDefaultGratingScrollingLeft) {
  Open("没有这个光栅");
  ASSERT_TRUE(Display());
  EXPECT_EQ(Display()->TextureName(), "outerglowball_whiteandredandblue");
  engine::GameObject* scroll = Rect("Scroll");
  ASSERT_TRUE(scroll);
  EXPECT_TRUE(scroll->ActiveInHierarchy());
  EXPECT_FALSE(Rect("Rotate")->ActiveSelf());
  EXPECT_FALSE(Rect("Switch")->ActiveSelf());
  auto* image = scroll->GetComponent<engine::Image>();
  ASSERT_TRUE(image && image->Sprite);
  EXPECT_EQ(image->Sprite->Size().x, 128);
  auto* canvas = engine.Find(CANVAS)->GetComponent<engine::Canvas>();
  EXPECT_FLOAT_EQ(canvas->ReferencePixelsPerUnit, 20);
  float before = scroll->Rect.OffsetMin().x;
  Seconds(2);
  // Left at speed 100: the lower-left corner runs 200 units a second.
  EXPECT_NEAR(scroll->Rect.OffsetMin().x - before, -400, 0.5);
  EXPECT_TRUE(ShotPixels("default-2.png"));
}

TEST_F(GratingSceneTest, NoNameShowsARandomGratingOfTheBuiltInList) {
  Open("");
  auto& list = RasterAllManager::GetInstance().RasterReceiveDatas();
  EXPECT_GT(list.size(), 10u);
  const std::string chosen = Manager()->RasterConfig().RasterCNName;
  bool listed = false;
  for (const auto& d : list) listed = listed || d.RasterCNName == chosen;
  EXPECT_TRUE(listed) << chosen;
}

TEST_F(GratingSceneTest, AScrollingGratingMovesRightByTwiceItsSpeedASecond) {
  Open("向右", kTestList);
  engine::Texture* first = ShotPixels("scroll-0.png");
  Seconds(2);
  engine::Texture* second = ShotPixels("scroll-2.png");
  ASSERT_TRUE(first && second);
  // 2 x 51 units a second for 2 s at one pixel a unit: 204 pixels to the right.
  const int w = X1 - X0, n = w * (Y1 - Y0) / 97;
  auto point = [&](int i, int& x, int& y) {
    int k = i * 97;
    x = X0 + k % w;
    y = Y0 + k / w;
  };
  auto shifted = [&](int dx) {
    return Share(n, [&](int i) {
      int x, y;
      point(i, x, y);
      return Near(At(*second, x, y), At(*first, x - dx, y));
    });
  };
  EXPECT_GT(shifted(204), 0.97);
  EXPECT_LT(shifted(0), 0.7);     // it did move
  EXPECT_LT(shifted(-204), 0.7);  // and not to the left
}

TEST_F(GratingSceneTest, ATurningGratingTurnsClockwiseAtItsSpeedInDegreesASecond) {
  Open("顺时", kTestList);
  EXPECT_TRUE(Rect("Rotate")->ActiveSelf());
  engine::Texture* first = ShotPixels("turn-0.png");
  Seconds(2);
  engine::Texture* second = ShotPixels("turn-2.png");
  ASSERT_TRUE(first && second);
  // The stage's centre on the screen (y down); 40 degrees clockwise in 2 s.
  const double cx = 1024, cy = 1536 - 684, pi = 3.14159265358979;
  const int rings = 12, steps = 120;
  auto turned = [&](double degrees) {
    return Share(rings * steps, [&](int i) {
      double r = 120 + 30 * (i / steps), a = 2 * pi * (i % steps) / steps;
      double b = a - degrees * pi / 180;  // y down: a larger angle is further clockwise
      int x2 = static_cast<int>(std::lround(cx + r * std::cos(a)));
      int y2 = static_cast<int>(std::lround(cy + r * std::sin(a)));
      int x1 = static_cast<int>(std::lround(cx + r * std::cos(b)));
      int y1 = static_cast<int>(std::lround(cy + r * std::sin(b)));
      return Near(At(*second, x2, y2), At(*first, x1, y1));
    });
  };
  EXPECT_GT(turned(40), 0.93);
  EXPECT_LT(turned(0), 0.8);
  EXPECT_LT(turned(-40), 0.8);
}

TEST_F(GratingSceneTest, ASwitchingGratingCrossFadesToItsSwitchPicture) {
  Open("闪烁", kTestList);
  ASSERT_TRUE(Rect("Switch")->ActiveSelf());
  auto* animator = Rect("Switch")->GetComponent<engine::Animator>();
  ASSERT_TRUE(animator);
  EXPECT_EQ(animator->CurrentState(), "PictureSwitchAnimation");
  EXPECT_FLOAT_EQ(animator->Speed, 1);
  engine::Texture* first = ShotPixels("switch-0.png");
  Seconds(2);
  engine::Texture* second = ShotPixels("switch-2.png");
  ASSERT_TRUE(first && second);
  const int w = X1 - X0, n = w * (Y1 - Y0) / 89;
  auto share = [&](bool inverted) {
    return Share(n, [&](int i) {
      int k = i * 89, x = X0 + k % w, y = Y0 + k / w;
      Rgba a = At(*first, x, y), b = At(*second, x, y);
      if (inverted) a = {255 - a.r, 255 - a.g, 255 - a.b};
      return Near(a, b);
    });
  };
  // The checkerboard, then its switch picture: the same squares with black and white exchanged.
  EXPECT_GT(share(true), 0.97);
  EXPECT_LT(share(false), 0.05);
}

TEST_F(GratingSceneTest, AGroupTakesTurnsOnePerFrameAndStandsStillWhileHidden) {
  engine::Random::Seed(3);
  Open("光球光栅组合");
  RasterManager* m = Manager();
  ASSERT_TRUE(m->IsTypeRunOrder());
  const int count = static_cast<int>(m->RunningGroup().size());
  ASSERT_EQ(count, 3);
  int index = m->RasterOrderIndex();
  auto next = [&](int i) { return (i + 1) % count; };
  // What the display shows is the group's entry at the index.
  auto shows = [&](int i) {
    const OldRaster& g = m->RunningGroup()[static_cast<size_t>(i)];
    RasterPlan plan = RasterPlan::Make(
        g.RasterName, static_cast<int>(g.Type), g.Speed, [](const std::string& base) {
          return RasterAllManager::GetInstance().NameFindOutergBallRaster(base);
        });
    return Display()->Plan().Pictures == plan.Pictures && Display()->Plan().Rect == plan.Rect;
  };
  EXPECT_TRUE(shows(index));
  Seconds(14.5);  // every group entry stays 15 s
  EXPECT_EQ(m->RasterOrderIndex(), index);
  Seconds(1);
  EXPECT_EQ(m->RasterOrderIndex(), next(index));
  index = m->RasterOrderIndex();
  EXPECT_TRUE(shows(index));
  // However far the timer overshoots, one turn a frame.
  m->TypeRunOrderTime = -100;
  Frames(1);
  EXPECT_EQ(m->RasterOrderIndex(), next(index));
  EXPECT_NEAR(m->TypeRunOrderTime, 15, 0.01);
  index = m->RasterOrderIndex();
  // A timer of 0 turns on the next frame.
  m->TypeRunOrderTime = 0;
  Frames(1);
  EXPECT_EQ(m->RasterOrderIndex(), next(index));
  index = m->RasterOrderIndex();
  float left = m->TypeRunOrderTime;
  engine.Find(CANVAS)->SetActive(false);
  Seconds(40);
  EXPECT_EQ(m->RasterOrderIndex(), index);
  EXPECT_FLOAT_EQ(m->TypeRunOrderTime, left);
  engine.Find(CANVAS)->SetActive(true);
  Seconds(left + 0.1);
  EXPECT_EQ(m->RasterOrderIndex(), next(index));
  // Shown again, it did not choose anew.
  EXPECT_TRUE(m->IsTypeRunOrder());
}

TEST_F(GratingSceneTest, AMissingGroupFallsBackToTheDefaultGrating) {
  LogLines log;
  Open("没有的光栅组合");
  EXPECT_FALSE(Manager()->IsTypeRunOrder());
  EXPECT_EQ(Display()->TextureName(), "outerglowball_whiteandredandblue");
  EXPECT_TRUE(Rect("Scroll")->ActiveSelf());
  EXPECT_TRUE(log.AnyContains("没有的光栅组合"));
}

TEST_F(GratingSceneTest, InFrontIsTranslucentAndBehindIsOpaqueAgain) {
  Open("向右", kTestList);
  auto* canvas = engine.Find(CANVAS)->GetComponent<engine::Canvas>();
  auto images = engine.Find(CANVAS)->GetComponentsInChildren<engine::Image>(true);
  ASSERT_EQ(images.size(), 7u);
  Manager()->RasterLocation(true);
  EXPECT_EQ(canvas->SortOrder, 50);
  for (auto* i : images) EXPECT_FLOAT_EQ(i->Tint.a, 0.48f);
  Manager()->RasterLocation(false);
  EXPECT_EQ(canvas->SortOrder, -50);
  for (auto* i : images) {
    EXPECT_FLOAT_EQ(i->Tint.a, 1);
    EXPECT_FLOAT_EQ(i->Tint.r, 1);
  }
  // Behind the page, its white stage covers the grating.
  Frames(1);
  engine::Texture* shot = ShotPixels("behind.png");
  ASSERT_TRUE(shot);
  Rgba centre = At(*shot, 1024, 852);
  EXPECT_TRUE(centre.r == 255 && centre.g == 255 && centre.b == 255);
}

TEST_F(GratingSceneTest, TheAnimationPlayerIsScaledToTheCanvasWidth) {
  Open("向右", kTestList);
  Manager()->SetRasterJson("{}");
  float s = engine.Find(CANVAS)->Rect.Width() / 1536;
  engine::Vec2 scale = engine.Find(std::string(CANVAS) + "/AnimationPlayer")->Rect.LocalScale;
  EXPECT_FLOAT_EQ(scale.x, s);
  EXPECT_FLOAT_EQ(scale.y, -s);
}

TEST_F(GratingSceneTest, ALatePictureNeverReplacesOneAskedForAfterIt) {
  Open("向右", kTestList);
  auto* image = Rect("Scroll")->GetComponent<engine::Image>();
  ASSERT_TRUE(
      Server().SetFault("/QelShuXue/AssetPak/Common/Android/spiral_blackandwhite", "delay", 800));
  // A bundle loaded once is cached for the scene: asked for again, it comes at once.
  Manager()->RasterBundleRequest(image, "oblique_redandblue");
  ASSERT_TRUE(RunUntil([&] { return Manager()->PendingPictures() == 0; }));
  LogLines log;
  Manager()->RasterBundleRequest(image, "spiral_blackandwhite");  // 512 px, slow
  Manager()->RasterBundleRequest(image, "oblique_redandblue");    // 128 px, cached
  // Both bundles have arrived once the slow one is in the bundle cache.
  ASSERT_TRUE(RunUntil(
      [&] { return BundleManager::GetInstance().BundleDic().count("spiral_blackandwhite") > 0; }));
  Frames(2);
  ASSERT_TRUE(image->Sprite);
  EXPECT_EQ(image->Sprite->Size().x, 128);
  EXPECT_EQ(Manager()->PendingPictures(), 0u);
  EXPECT_TRUE(log.Logged("arrived after a newer request"));
}

TEST_F(GratingSceneTest, PicturesCutOffByHidingTheCanvasArriveWhenItIsShownAgain) {
  RasterAllManager::GetInstance().InitOldAllRaster(kTestList);
  GameStatic::RasterCNName = "向右";
  ASSERT_TRUE(
      LoadScene(buildpaths::TestDir() + "/app/grating/GratingCanvas/GratingPage.scene.json"));
  ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->PendingPictures() > 0; }));
  engine.Find(CANVAS)->SetActive(false);  // the lesson's video stops at once
  Frames(30);
  auto* image = Rect("Scroll")->GetComponent<engine::Image>();
  EXPECT_FALSE(image->Sprite);
  engine.Find(CANVAS)->SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return Manager()->PendingPictures() == 0; }));
  Frames(2);
  ASSERT_TRUE(image->Sprite);
  EXPECT_EQ(image->Sprite->Size().x, 128);
}

TEST_F(GratingSceneTest, ABreathingGratingScaleFollowsTheGameClock) {
  Open("呼吸", kTestList);
  auto* canvas = engine.Find(CANVAS)->GetComponent<engine::Canvas>();
  EXPECT_TRUE(Display()->IsPictureswitch());
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(canvas->ReferencePixelsPerUnit,
                RasterPlan::BreathingScale(engine::Time::TimeSinceStart(), 10), 0.01);
    EXPECT_GE(canvas->ReferencePixelsPerUnit, 20);
    EXPECT_LE(canvas->ReferencePixelsPerUnit, 170);
    float before = canvas->ReferencePixelsPerUnit;
    Seconds(4);
    EXPECT_NE(canvas->ReferencePixelsPerUnit, before);
  }
}

TEST_F(GratingSceneTest, AnUpwardScrollGoesBackAtThreeCanvasHeights) {
  Open("向上", kTestList);
  engine::GameObject* scroll = Rect("Scroll");
  EXPECT_FLOAT_EQ(scroll->Rect.LocalScale.y, -1);  // mirrored: the tiles start at the top
  const float h = engine.Find(CANVAS)->Rect.Height();
  ASSERT_GT(h, 0);
  float last = scroll->Rect.OffsetMax().y, highest = last;
  bool reset = false;
  for (int frame = 0; frame < 150 && !reset; ++frame) {
    Frames(1);
    float now = scroll->Rect.OffsetMax().y;
    reset = now < last;
    if (!reset) {
      EXPECT_NEAR(now - last, 2 * 1000.0f / 60, 0.05);  // 2 x speed a second
      highest = now;
    } else {
      EXPECT_FLOAT_EQ(now, 0);
      EXPECT_FLOAT_EQ(scroll->Rect.OffsetMin().y, 0);
    }
    last = now;
  }
  EXPECT_TRUE(reset);
  EXPECT_LT(highest, 3 * h);
  EXPECT_GT(highest, 3 * h - 2 * 1000.0f / 60 - 0.05f);
}

}  // namespace
}  // namespace gratingtest
