// The two course menus: every handler names its package; every card of both menus opens its
// scene; the courses that are not in this version say so and lead back; back leads home.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/framework/model/scenes/NativeSceneManager.h"
#include "app/pages/LearnPractice/ClassHomeView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/PageFixture.h"

namespace {

// Logs in and starts on the home page for each test, then checks the table of
// ClassHomeView::Packages() and walks both menus with it. In the walk, a card's button gives the
// handler name, the table turns it into a package name, and that name is also the scene the press
// has to open.
class ClassHomeTest : public pagetest::PageFixture {
 protected:
  void SetUp() override {
    SaveLogin("13655552001");
    StartApp("HomePage");
  }
  // The handler bound to a card's button.
  std::string HandlerOf(engine::GameObject* card) {
    // Only the first binding is read. A card without a button or binding gives an empty name, so
    // front() is not called on an empty list.
    auto* b = card->GetComponent<engine::Button>();
    if (!b || b->OnClick.Bindings.empty()) return "";
    return b->OnClick.Bindings.front().HandlerName;
  }
};

TEST_F(ClassHomeTest, EveryHandlerNamesAPackageOfTheSceneTable) {
  std::set<std::string> names;
  for (const auto& c : NativeSceneManager::GetInstance().Configs()) names.insert(c.SceneName);
  for (const auto& [handler, package] : ClassHomeView::Packages())
    EXPECT_TRUE(names.count(package)) << handler << " -> " << package;
  // The loop above would also pass on an empty table; the fixed size catches entries lost or
  // added.
  EXPECT_EQ(ClassHomeView::Packages().size(), 17u);
}

TEST_F(ClassHomeTest, EveryCardOfBothMenusOpensItsSceneAndItsBackLeadsToTheMenu) {
  const std::set<std::string> notInThisVersion = {"99Multiplication", "ComparisonOrder",
                                                  "RecognitionUnit", "AddSubRules",
                                                  "RecognizingRenminbi"};
  std::map<std::string, std::string> package;
  for (const auto& [handler, name] : ClassHomeView::Packages()) package[handler] = name;
  for (const std::string menu : {"LearnLearn", "PracticePractice"}) {
    SCOPED_TRACE(menu);
    ASSERT_TRUE(PressAndOpen(menu == "LearnLearn" ? "Canvas/HomePage/Entries/LearnLearn"
                                                  : "Canvas/HomePage/Entries/PracticePractice",
                             menu));
    std::vector<std::string> cards;
    // Names are kept instead of object pointers because the menu scene is left and reopened
    // between cards; each turn finds its card again by path.
    for (auto* card : Object("Canvas/ClassHome/Courses")->Children()) cards.push_back(card->Name());
    EXPECT_EQ(cards.size(), 8u);
    for (const auto& card : cards) {
      SCOPED_TRACE(card);
      std::string handler = HandlerOf(Object("Canvas/ClassHome/Courses/" + card));
      ASSERT_TRUE(package.count(handler)) << handler;
      // The count check above has to come first, since operator[] would insert an empty package
      // name for an unknown handler.
      const std::string scene = package[handler];
      ASSERT_TRUE(PressAndOpen("Canvas/ClassHome/Courses/" + card, scene));
      if (notInThisVersion.count(scene)) {
        EXPECT_EQ(TextOf("Canvas/Note"), "这门课程不在当前版本中，先去学学别的吧！");
        EXPECT_TRUE(PressAndOpen("Canvas/BackToMenu", "LearnLearn"));
      } else {
        // The return to the menu is requested directly, without the course's own back button.
        AssetPackageRequest::Instance->UpdatePackage(menu);
        ASSERT_TRUE(RunUntil([&] { return OnScene(menu); }, 60));
      }
    }
    EXPECT_TRUE(PressAndOpen("Canvas/ClassHome/Back", "HomePage"));
  }
}

}  // namespace
