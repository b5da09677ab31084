// The scene table: an entry for every scene name a screen passes, each pointing at a scene file
// that its package holds; lookups and scene paths; the built-in data asset cache behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/framework/config/PathStatic.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/model/cache/ResourcesManager.h"
#include "app/framework/model/scenes/NativeSceneManager.h"
#include "app/framework/tools/Singleton.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;
using Config = NativeSceneConfig::Config;
using Type = NativeSceneConfig::Type;

// Every scene name that the screens pass to the scene switcher.
const std::vector<std::string> kSceneNames = {"LoginRegister",
                                              "HomePage",
                                              "TrainCenter",
                                              "LoginRegist",
                                              "PersonalCenter",
                                              "Specialteam",
                                              "LearnLearn",
                                              "PracticePractice",
                                              "EyeCare",
                                              "LookLook",
                                              "RelaxationTrain",
                                              "ClassicCase",
                                              "VisualDevelopment",
                                              "Webvora",
                                              "StrabismusSelfTest",
                                              "FatigueTest",
                                              "VisualTest",
                                              "QuantitativeHyperopia",
                                              "AstigmatismSelfTest",
                                              "Strabismus",
                                              "99Multiplication",
                                              "ComparisonOrder",
                                              "RecognitionUnit",
                                              "RecognizeNumbers",
                                              "AddSubRules",
                                              "RecognizingRenminbi",
                                              "RecognizingShapes",
                                              "RecognizingTime",
                                              "CountAndCount",
                                              "CompareAndCompare",
                                              "PlusOrMinusTen",
                                              "PlusOrMinusHundred",
                                              "TimeConversion",
                                              "SupermarketCashier",
                                              "MultiplyDivide",
                                              "UnitConversion"};

// Singletons outlive a single test, so the reset on both sides of each test makes the scene table
// and the asset cache load again from whatever resource folder that test sets.
class SceneTableTest : public engine::EngineFixture {
 protected:
  void SetUp() override {
    SingletonResets::ResetAllForTests();
    // Kept because some tests point resource_dir at a temporary folder; TearDown puts this path
    // back.
    _resources = engine::Application::ResourcePath();
  }
  void TearDown() override {
    // Dropping the singletons here keeps a table or asset read from a temporary folder from
    // answering lookups in the next test.
    SingletonResets::ResetAllForTests();
    engine::Settings::Instance().Set("resource_dir", _resources);
  }
  std::string _resources;
  // Builds the place of a scene file on disk, under its package. An entry with package P, type
  // Study and file A/A.scene.json gives <resources>/packages/P/Study/A/A.scene.json. GetScenePath
  // differs: its result starts with Assets/HotUpdate and leaves the package name out.
  static std::string SceneFile(const Config& c) {
    std::string path = engine::Application::ResourcePath() + "/packages/" + c.PackageName + "/" +
                       NativeSceneConfig::TypeName(c.type) + "/";
    // An empty subcontracting name adds no folder; appending it regardless would leave a double
    // slash in the path.
    if (!c.SubcontractingName.empty()) path += c.SubcontractingName + "/";
    return path + c.SceneFilePath;
  }
};

// Checks both directions: each table entry must point at a readable scene file, and each name in
// kSceneNames must have an entry. An entry whose name is not in kSceneNames is accepted.
TEST_F(SceneTableTest, EveryNameHasAnEntryWhosePackageHoldsTheScene) {
  auto& table = NativeSceneManager::GetInstance();
  std::set<std::string> names;
  for (const auto& c : table.Configs()) {
    // insert gives false in second for a name already in the set. Lookup returns the first entry
    // of a name, so a later duplicate could never be reached.
    EXPECT_TRUE(names.insert(c.SceneName).second) << "listed twice: " << c.SceneName;
    EXPECT_FALSE(c.ChinaSceneName.empty()) << c.SceneName;
    std::ifstream in(SceneFile(c));
    ASSERT_TRUE(in) << c.SceneName << ": no scene file " << SceneFile(c);
    // With exceptions turned off, broken JSON yields a discarded value, which is not an object, so
    // the next check fails with the file's path instead of the parser throwing.
    auto scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(scene.is_object()) << SceneFile(c);
    // The scene's way back and its hub buttons lead to scenes of the table.
    for (const auto& o : scene["objects"])
      for (const auto& comp : o["components"])
        if (comp["type"] == "ScenePlaceholder" && comp.contains("BackScene")) {
          std::string back = comp["BackScene"];
          // The target is compared with kSceneNames, not with the table. The loop at the end of
          // the test proves that those names have entries, so the two checks together show that
          // the way back exists.
          EXPECT_TRUE(std::find(kSceneNames.begin(), kSceneNames.end(), back) != kSceneNames.end())
              << c.SceneName << " returns to " << back;
        }
  }
  for (const auto& n : kSceneNames) EXPECT_TRUE(names.count(n)) << "no entry for " << n;
}

// VisualTest and Strabismus are both of type Other yet differ in orientation, so code that needs
// the orientation has to read IsLandscapeLeft and cannot derive it from the type.
TEST_F(SceneTableTest, GroupsDecideOrientationAndReturnTargets) {
  struct Case {
    std::string Scene;
    Type Group;
    bool Landscape;
  } cases[] = {{"HomePage", Type::Native, false},
               {"VisualTest", Type::Other, false},
               {"RecognizeNumbers", Type::Study, true},
               {"CountAndCount", Type::Train, true},
               {"Strabismus", Type::Other, true}};
  for (const auto& c : cases) {
    auto entry = NativeSceneManager::GetInstance().UpdateNativeScene(c.Scene);
    // A lookup can come back empty, so this has to stop the test before the entry is dereferenced
    // below.
    ASSERT_TRUE(entry) << c.Scene;
    EXPECT_EQ(entry->type, c.Group) << c.Scene;
    EXPECT_EQ(entry->IsLandscapeLeft, c.Landscape) << c.Scene;
  }
  auto regist = NativeSceneManager::GetInstance().UpdateNativeScene("LoginRegist");
  ASSERT_TRUE(regist);
  EXPECT_EQ(regist->PackageName, "LoginRegister") << "the login page under its second name";
}

TEST_F(SceneTableTest, LookupIsExactAndAMissingNameGivesTheTip) {
  // The tip for a missing name is recorded in the Requests of a HotUpdateCtr, so a scene with that
  // component has to exist before the first lookup.
  engine.LoadSceneNow(std::make_unique<engine::Scene>("Init"));
  auto* ctr = engine.CreateObject("Canvas")->AddComponent<HotUpdateCtr>();
  Step();
  auto& table = NativeSceneManager::GetInstance();
  EXPECT_TRUE(table.UpdateNativeScene("HomePage"));
  EXPECT_TRUE(ctr->Requests.empty());
  // One name differs in case, one has a trailing space and one is a mere prefix: lookup neither
  // folds case, trims nor completes.
  for (std::string wrong : {"homepage", "HomePage ", "Home"}) {
    // Cleared in each round, so that the size of 1 below counts the tip of this lookup alone.
    ctr->Requests.clear();
    EXPECT_FALSE(table.UpdateNativeScene(wrong)) << wrong;
    ASSERT_EQ(ctr->Requests.size(), 1u);
    EXPECT_EQ(ctr->Requests[0],
              std::string("StatusBarTip:") + NativeSceneManager::MISSING_SCENE_TIP);
  }
}

TEST_F(SceneTableTest, ScenePathsAndFirstEntryWins) {
  assettest::TempDir dir("table");
  // The name A appears twice with different packages to show which entry wins. The type may be
  // written as a name or as a number, and SubcontractingName and IsLandscapeLeft may be left out.
  assettest::WriteFile(dir / "DataAsset/NativeSceneConfig.json", R"({"Configs": [
    {"ChinaSceneName": "甲", "SceneName": "A", "PackageName": "P", "SceneFilePath": "A/A.scene.json", "type": "Study"},
    {"ChinaSceneName": "乙", "SceneName": "A", "PackageName": "Q", "SceneFilePath": "B.scene.json", "SubcontractingName": "X", "type": 1},
    {"ChinaSceneName": "丙", "SceneName": "B", "PackageName": "Q", "SceneFilePath": "B.scene.json", "SubcontractingName": "X", "type": "Other", "IsLandscapeLeft": true}]})");
  // Has to come before the first use of the table, because a loaded asset stays cached and a later
  // change of folder would go unnoticed.
  engine::Settings::Instance().Set("resource_dir", dir.Path());
  auto& table = NativeSceneManager::GetInstance();
  auto a = table.UpdateNativeScene("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ChinaSceneName, "甲") << "the first entry in table order";
  // The path is the fixed prefix, the type name, the subcontracting name if there is one, then the
  // scene file: Assets/HotUpdate + Study + A/A.scene.json.
  EXPECT_EQ(table.GetScenePath(*a), "Assets/HotUpdate/Study/A/A.scene.json");
  // A copy differing only in the subcontracting name, so the added X folder in the result can come
  // from nothing else.
  Config withSub = *a;
  withSub.SubcontractingName = "X";
  EXPECT_EQ(table.GetScenePath(withSub), "Assets/HotUpdate/Study/X/A/A.scene.json");
  EXPECT_EQ(table.GetScenePath(*table.UpdateNativeScene("B")),
            "Assets/HotUpdate/Other/X/B.scene.json");
}

// One bad entry makes FromJson fail for the whole table instead of being skipped.
TEST_F(SceneTableTest, AMalformedTableIsRefusedWhole) {
  // Each text is valid JSON with one kind of fault: required fields left out, a comma in the
  // display name, an unknown type name, and Configs as an object instead of an array. The display
  // name is sent to the loading panel as name,version, where a comma of its own would blur the
  // split.
  for (
      std::string bad :
      {R"({"Configs": [{"SceneName": "A"}]})",
       R"({"Configs": [{"ChinaSceneName": "a,b", "SceneName": "A", "PackageName": "P", "SceneFilePath": "x", "type": "Native"}]})",
       R"({"Configs": [{"ChinaSceneName": "a", "SceneName": "A", "PackageName": "P", "SceneFilePath": "x", "type": "Sky"}]})",
       R"({"Configs": {}})"})
    EXPECT_FALSE(NativeSceneConfig::FromJson(nlohmann::ordered_json::parse(bad))) << bad;
}

// A minimal asset type: Load<T> turns the file's JSON into a T through this static FromJson, which
// reports a missing field as a failed Result.
struct Sample {
  int Value = 0;
  static engine::Result<Sample> FromJson(const nlohmann::ordered_json& j) {
    if (!j.contains("Value")) return engine::Result<Sample>::Fail("no Value");
    return Sample{j["Value"].get<int>()};
  }
};
// Accepts whatever JSON it is given, so when Load<Other> returns null below, parsing cannot be the
// cause.
struct Other {
  static engine::Result<Other> FromJson(const nlohmann::ordered_json&) { return Other{}; }
};

TEST_F(SceneTableTest, BuiltInAssetsAreLookedUpOncePerPathUntilCleared) {
  assettest::TempDir dir("resources");
  engine::Settings::Instance().Set("resource_dir", dir.Path());
  auto& res = ResourcesManager::GetInstance();
  // The file does not exist yet, and this miss is itself stored under the path.
  EXPECT_EQ(res.Load<Sample>("DataAsset/S"), nullptr);
  assettest::WriteFile(dir / "DataAsset/S.json", R"({"Value": 7})");
  EXPECT_EQ(res.Load<Sample>("DataAsset/S"), nullptr) << "nothing found stays cached";
  // Still 1: the second Load was answered from the stored miss and never looked at the disk,
  // although the file is there by now.
  EXPECT_EQ(res.Lookups(), 1);
  // Forgets hits and misses alike, which is what lets the next Load find the new file. The lookup
  // counter is not set back.
  res.ClearResourecrs();
  auto s = res.Load<Sample>("DataAsset/S");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Value, 7);
  // Compares pointers, not values: repeated loads share one object.
  EXPECT_EQ(res.Load<Sample>("DataAsset/S"), s);
  // The path is already cached as a Sample, so asking for another type gives null without a new
  // lookup and leaves the cached Sample in place.
  EXPECT_EQ(res.Load<Other>("DataAsset/S"), nullptr) << "another type gives nothing";
  // One lookup for the miss before clearing and one for the hit after it; the two loads since then
  // added none.
  EXPECT_EQ(res.Lookups(), 2);
  assettest::WriteFile(dir / "DataAsset/T.json", R"({"Value": 9})");
  // Takes the folder's files S.json and T.json, one already cached and one new, hence 2.
  auto all = res.LoadAll<Sample>("DataAsset");
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(res.Load<Sample>("../S"), nullptr) << "paths stay inside the resources";
}

}  // namespace
