// Touch targets of the pages' choice rows, laid out as the app lays them out at its portrait
// reference size (one unit a pixel): every button and toggle in the row, panels opened, is at
// least 120 units each way, the smallest target a child of three can hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/support/LaidOutScene.h"

namespace {

constexpr float kMinTarget = 120;

struct Targets {
  const char* scene;  // under content/packages
  const char* open;   // a panel to show first, or nullptr
  const char* root;   // every button and toggle under it is checked
};

const Targets kTargets[] = {
    {"ClassicCase/Native/Nat_0/ClassicCase/ClassicCase.scene.json", "Canvas/AmblyopiaScreen",
     "Canvas/AmblyopiaScreen/Panel"},
    {"ClassicCase/Native/Nat_0/ClassicCase/ClassicCase.scene.json", "Canvas/StrabismusScreen",
     "Canvas/StrabismusScreen/Panel"},
    {"ClassicCase/Native/Nat_0/ClassicCase/ClassicCase.scene.json", nullptr, "Canvas/ClassicCase"},
    {"Specialteam/Native/Nat_0/Specialteam/Specialteam.scene.json", nullptr,
     "Canvas/Specialteam/ShortVideo"},
    {"Specialteam/Native/Nat_0/Specialteam/Specialteam.scene.json", nullptr,
     "Canvas/Specialteam/Entries"},
};

void Collect(engine::GameObject* g, std::vector<engine::GameObject*>& out) {
  if (!g->ActiveInHierarchy()) return;
  if (g->GetComponent<engine::Button>() || g->GetComponent<engine::Toggle>()) out.push_back(g);
  for (engine::GameObject* c : g->Children()) Collect(c, out);
}

using TouchTargetsTest = layouttest::LaidOutScene<Targets>;

TEST_P(TouchTargetsTest, EveryTargetIsLargeEnoughToHit) {
  const Targets& t = GetParam();
  ASSERT_TRUE(Load(t.scene, 1));
  if (t.open) {
    engine::GameObject* panel = driver.Find(t.open);
    ASSERT_NE(panel, nullptr) << t.open;
    panel->SetActive(true);
  }
  driver.RunFrames(2);
  engine::GameObject* root = driver.Find(t.root);
  ASSERT_NE(root, nullptr) << t.root;
  std::vector<engine::GameObject*> targets;
  Collect(root, targets);
  ASSERT_FALSE(targets.empty()) << "nothing to tap under " << t.root;
  for (engine::GameObject* g : targets) {
    SCOPED_TRACE(g->Name());
    EXPECT_GE(g->Rect.Width(), kMinTarget - 0.5f);
    EXPECT_GE(g->Rect.Height(), kMinTarget - 0.5f);
  }
}

std::string TargetsName(const ::testing::TestParamInfo<Targets>& info) {
  std::string s = info.param.scene;
  return s.substr(0, s.find('/')) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Pages, TouchTargetsTest, ::testing::ValuesIn(kTargets), TargetsName);

}  // namespace
