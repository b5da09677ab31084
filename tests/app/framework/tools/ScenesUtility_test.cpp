// Scenes by name and reloading the active scene from its file; the platform facts.
#include <gtest/gtest.h>

#include <fstream>

#include "app/framework/tools/PlatformUtility.h"
#include "app/framework/tools/ScenesUtility.h"
#include "engine/assets/SceneLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/app/framework/tools/ToolsTestSupport.h"

namespace {
using engine::LogType;
using Sc = UtilityTool::ScenesUtility;
using tools_test::LogRecorder;

// Loads small scenes written to disk and checks which objects exist afterwards. SetUp writes two
// scene files and registers them by name; a load looks the name up, is carried out at the end of a
// frame, and so shows its effect only after Step. The fixture's own scene, Test, has no file,
// which makes it the case for a reload that can't work. Platform facts are checked at the end with
// a plain fixture.
class ScenesUtilityTest : public tools_test::AppToolsFixture {
 protected:
  void SetUp() override {
    alpha = WriteScene("Alpha");
    beta = WriteScene("Beta");
    engine::SceneLibrary::Register("Alpha", alpha);
    engine::SceneLibrary::Register("Beta", beta);
  }
  // The library is reached through static calls and isn't owned by the fixture, so its entries
  // have to be cleared for the next test.
  void TearDown() override { engine::SceneLibrary::Clear(); }
  // The root is named after the scene, as in AlphaRoot, so that finding it tells which scene's
  // objects are present when two are loaded.
  std::string WriteScene(const std::string& name) {
    std::string path = data / (name + ".scene.json");
    std::ofstream(path) << R"({"scene": ")" << name << R"(", "objects": [{"name": ")" << name
                        << R"(Root", "children": [{"name": "Panel"}]}]})";
    return path;
  }
  std::string alpha, beta;
};

TEST_F(ScenesUtilityTest, LoadSceneByNameReplacesOrAdds) {
  EXPECT_EQ(Sc::GetActiveScene(), "Test");
  Sc::LoadScene("Alpha", false);
  EXPECT_EQ(Sc::GetActiveScene(), "Test") << "the load runs at the end of the frame";
  Step();
  EXPECT_EQ(Sc::GetActiveScene(), "Alpha");
  ASSERT_NE(engine.Find("AlphaRoot/Panel"), nullptr);
  // The flag true adds the scene, so both roots exist after the step; the load with false that
  // follows removes Beta's.
  Sc::LoadScene("Beta", true);
  Step();
  EXPECT_NE(engine.Find("AlphaRoot"), nullptr);
  EXPECT_NE(engine.Find("BetaRoot"), nullptr);
  Sc::LoadScene("Alpha", false);
  Step();
  EXPECT_EQ(engine.Find("BetaRoot"), nullptr);
}

TEST_F(ScenesUtilityTest, LoadLocalSceneStartsTheActiveSceneAfresh) {
  Sc::LoadScene("Alpha", false);
  Step();
  // Two changes that a true reload must undo: a disabled object from the file and an extra object
  // the file doesn't have.
  engine.Find("AlphaRoot/Panel")->SetActive(false);
  engine.CreateObject("Added", engine.Find("AlphaRoot"));
  Sc::LoadLocalScene(false);
  Step();
  EXPECT_EQ(Sc::GetActiveScene(), "Alpha");
  ASSERT_NE(engine.Find("AlphaRoot/Panel"), nullptr);
  EXPECT_TRUE(engine.Find("AlphaRoot/Panel")->ActiveSelf());
  EXPECT_EQ(engine.Find("AlphaRoot/Added"), nullptr);
}

TEST_F(ScenesUtilityTest, AsyncLoadsSignalWhenTheyRan) {
  // The returned handle is shared with the pending load: it is false until the frame has run, then
  // true.
  auto done = Sc::LoadSceneAsync("Beta", false);
  EXPECT_FALSE(done->Done);
  Step();
  EXPECT_TRUE(done->Done);
  EXPECT_EQ(Sc::GetActiveScene(), "Beta");
  auto again = Sc::LoadLocalSceneAsync(false);
  Step();
  EXPECT_TRUE(again->Done);
  EXPECT_EQ(Sc::GetActiveScene(), "Beta");
}

TEST_F(ScenesUtilityTest, UnknownScenesAndSceneFilesThatAreGoneKeepTheCurrentScene) {
  LogRecorder log;
  Sc::LoadScene("Nowhere", false);
  // A load that can't start is already done when returned, so a caller waiting for it isn't held
  // forever.
  EXPECT_TRUE(Sc::LoadSceneAsync("Nowhere", false)->Done);
  Sc::LoadLocalScene(false);  // "Test" was made in code: there is no file to load again
  Step();
  EXPECT_EQ(Sc::GetActiveScene(), "Test");
  // One error for each of the three refused calls.
  EXPECT_EQ(log.Of(LogType::Error).size(), 3u);
}

TEST_F(ScenesUtilityTest, IsGetFileNameWithoutExtensionLogsTheFirstMatch) {
  LogRecorder log;
  EXPECT_TRUE(Sc::IsGetFileNameWithoutExtension("Beta"));
  EXPECT_EQ(log.Of(LogType::Info),
            std::vector<std::string>{"场景名字：Beta\n第1个\n路径位置：" + beta});
  // Misses are silent. A match needs the registered name exactly, so Beta.scene fails although the
  // file is Beta.scene.json.
  LogRecorder none;
  EXPECT_FALSE(Sc::IsGetFileNameWithoutExtension("Gamma"));
  EXPECT_FALSE(Sc::IsGetFileNameWithoutExtension("Beta.scene"));
  EXPECT_TRUE(none.Lines.empty());
}

class PlatformUtilityTest : public tools_test::AppToolsFixture {};

TEST_F(PlatformUtilityTest, PlatformFolderDataFolderAndQuit) {
  EXPECT_EQ(UtilityTool::PlatformUtility::GetPlatform(), "Android");
  // The sandbox root is the given name directly under the persistent data folder.
  EXPECT_EQ(UtilityTool::PlatformUtility::CreateSandboxRoot("datapacket"), data / "datapacket");
  EXPECT_FALSE(engine.QuitRequested());
  // Quitting only raises a request, which is why the test can go on and read it.
  UtilityTool::PlatformUtility::QuitSoftware();
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
