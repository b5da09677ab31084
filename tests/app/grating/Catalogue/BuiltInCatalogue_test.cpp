// The built-in grating list and catalogue asset as the app reads them: every line parses, the
// default grating, the five named random gratings and the groups exist, and every picture any of
// them shows is a bundle on the content server's tree that holds a picture of its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/framework/config/PathStatic.h"
#include "app/framework/model/cache/ResourcesManager.h"
#include "app/framework/tools/Singleton.h"
#include "app/grating/RasterAllManager.h"
#include "app/grating/RasterListText.h"
#include "app/grating/RasterPlan.h"
#include "engine/assets/Bundle.h"
#include "tests/app/grating/Catalogue/LogLines.h"
#include "tests/support/BuildPaths.h"

namespace gratingtest {
namespace {

// Loads the real grating list and catalogue asset and checks them against the names and pictures
// the app needs. The first test covers the list alone. The second collects the gratings of the
// list and of four groups, makes a plan for each and opens every picture's bundle from the build
// folder. Singletons are reset around each test, so each one has to load the list itself.
class BuiltInCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { SingletonResets::ResetAllForTests(); }
  void TearDown() override { SingletonResets::ResetAllForTests(); }
};

TEST_F(BuiltInCatalogueTest, EveryLineParsesAndTheNamedGratingsAreListed) {
  // The recorder starts before the load, so warnings from both loading and parsing count.
  LogLines log;
  auto text =
      ResourcesManager::GetInstance().Load<RasterListText>(PathStatic::Resources::OLDALLRASTERDATA);
  ASSERT_TRUE(text);
  auto& m = RasterAllManager::GetInstance();
  m.InitOldAllRaster(text->Text);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // vector.
  EXPECT_TRUE(log.Warnings.empty()) << log.Warnings.front();
  std::set<std::string> names;
  for (const auto& d : m.RasterReceiveDatas())
    EXPECT_TRUE(names.insert(d.RasterCNName).second) << "twice: " << d.RasterCNName;
  for (const char* n :
       {"超细光球白底红蓝球光栅向左运动慢", "螺旋黑白光栅顺时运动慢", "蚊香红黑光栅逆时运动慢",
        "蚊香红绿光栅逆时运动慢", "波纹红蓝光栅顺时运动慢", "波纹红白蓝光栅顺时运动慢"})
    EXPECT_TRUE(names.count(n)) << n;
  // A name missing from the list also gives the default grating, so these comparisons would pass
  // without the line. The name check above is what proves that it is listed.
  RasterReceiveData def = m.FindCNNameRaster("超细光球白底红蓝球光栅向左运动慢");
  RasterReceiveData acq = RasterAllManager::AcquiesceRaster();
  EXPECT_EQ(def.RasterName, acq.RasterName);
  EXPECT_EQ(def.RasterTypeID, acq.RasterTypeID);
  EXPECT_EQ(def.RasterSpeed, acq.RasterSpeed);
}

TEST_F(BuiltInCatalogueTest, EveryPictureOfTheListAndTheGroupsIsServedAsABundle) {
  auto& m = RasterAllManager::GetInstance();
  auto text =
      ResourcesManager::GetInstance().Load<RasterListText>(PathStatic::Resources::OLDALLRASTERDATA);
  ASSERT_TRUE(text);
  m.InitOldAllRaster(text->Text);
  std::vector<OldRaster> shown;
  // List entries have no duration, so Timer is 0; only group entries must have one above 0.
  for (const auto& d : m.RasterReceiveDatas())
    shown.push_back(
        {d.RasterCNName, d.RasterName, static_cast<SportsType>(d.RasterTypeID), d.RasterSpeed, 0});
  int groups = 0;
  for (const char* g : {"黑白光栅组合", "红蓝光栅组合", "光球光栅组合", "蚊香光栅组合"}) {
    auto group = m.NameFindOldRasterOrder(g);
    EXPECT_GE(group.size(), 2u) << g;
    for (const auto& r : group) {
      EXPECT_GT(r.Timer, 0) << g << " " << r.Name;
      shown.push_back(r);
    }
    ++groups;
  }
  ASSERT_EQ(groups, 4);
  // Recording starts after the list and groups are read, so the check at the end covers only the
  // plans and bundles.
  LogLines log;
  // RasterPlan gets the glow-ball sets through this function and so does not need the manager
  // itself.
  auto lookup = [&](const std::string& base) { return m.NameFindOutergBallRaster(base); };
  // The bundles come from the build output, so the packages must be built before this test can
  // pass.
  const std::string served = buildpaths::BinaryDir() + "/packages/AssetPak/Common/Android/";
  for (const auto& r : shown) {
    SCOPED_TRACE(r.RasterName);
    RasterPlan plan = RasterPlan::Make(r.RasterName, static_cast<int>(r.Type), r.Speed, lookup);
    EXPECT_NE(plan.Rect, RasterPlan::NoRect);
    // An empty plan would skip the loop below and pass without opening a single bundle.
    ASSERT_FALSE(plan.Pictures.empty());
    for (const auto& picture : plan.Pictures) {
      auto bundle = engine::Bundle::OpenFile(served + picture, picture);
      // ASSERT, because Value() is used on the next line and there is none after a failed open.
      ASSERT_TRUE(bundle.Ok()) << bundle.ErrorText();
      EXPECT_TRUE(bundle.Value()->LoadSprite(picture).Ok()) << picture;
    }
  }
  // No glow-ball switch falls back for want of a set.
  EXPECT_TRUE(log.Warnings.empty()) << log.Warnings.front();
}

}  // namespace
}  // namespace gratingtest
