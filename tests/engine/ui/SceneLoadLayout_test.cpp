// A scene switched to during the frame loop is laid out before its first-frame hooks run, as one
// loaded by the test driver is: the hooks read the same rectangle sizes either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/reflect/SceneReader.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/testing/Driver.h"

namespace engine {
namespace {

class SizeProbe : public Component {
 public:
  static inline Vec2 SeenAtStart{-1, -1};
  void OnStart() override { SeenAtStart = {Owner()->Rect.Width(), Owner()->Rect.Height()}; }
};

LUMI_COMPONENT(SizeProbe) {}

std::string SceneFile() {
  auto path = std::filesystem::temp_directory_path() / "lumi-size-probe.scene.json";
  // A stretched panel inside a fixed-resolution canvas: its size comes only from layout.
  std::ofstream(path) << R"({"scene": "Sizes", "objects": [{"name": "Canvas",
    "components": [{"type": "Canvas", "ReferenceResolution": [1100, 1624], "MatchWidthOrHeight": 0}],
    "children": [{"name": "Panel", "rect": {"Anchor": "stretch", "OffsetMin": [40, 60],
      "OffsetMax": [-40, -60]}, "components": [{"type": "SizeProbe"}]}]}]})";
  return path.string();
}

TEST(SceneLoadLayoutTest, FirstFrameHooksSeeTheSameSizeAfterASwitchAsAfterALoad) {
  Driver driver;
  std::string file = SceneFile();
  ASSERT_TRUE(driver.LoadScene(file));
  driver.RunFrames(1);
  Vec2 afterLoad = SizeProbe::SeenAtStart;
  ASSERT_GT(afterLoad.x, 0);
  ASSERT_GT(afterLoad.y, 0);

  SizeProbe::SeenAtStart = {-1, -1};
  LoadSceneFile(file);  // the switch the app makes: queued, built at the end of the frame
  driver.RunFrames(2);
  EXPECT_EQ(SizeProbe::SeenAtStart.x, afterLoad.x);
  EXPECT_EQ(SizeProbe::SeenAtStart.y, afterLoad.y);
}

}  // namespace
}  // namespace engine
