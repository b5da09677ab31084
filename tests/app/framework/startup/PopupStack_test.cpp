// The popup stack on the real app canvas: what the back key closes, when it toggles the quit
// panel, and that it does nothing while the in-app web page holds it.
#include <gtest/gtest.h>

#include "app/framework/config/GameStatic.h"
#include "engine/core/Engine.h"
#include "tests/support/StartupFixture.h"

namespace startup {
namespace {

// Presses the back key against a popup stack holding known panels and compares what is still
// listed, what is still shown and whether the quit panel is up. SetUp loads the first scene, then
// adds a second scene with three hidden panels that the cases open by letter. The table runs all
// its cases in one fixture, so each round first undoes what the last one left in the stack, the
// panels, the quit panel and the static web page flag. The last two tests use panels of the app
// canvas and press their buttons too.
class PopupStackTest : public StartupFixture {
 public:
  using StartupFixture::stack;
  // Looks the panel up by path on each call instead of keeping a pointer, since one case destroys
  // B and a new B is made after it.
  engine::GameObject* Panel(const char* n) { return Object(std::string("Page/") + n); }

 protected:
  void SetUp() override {
    LoadFirstScene();
    Step();
    // Three page panels of a scene that is not the app canvas.
    engine.LoadSceneNow(std::make_unique<engine::Scene>("Page"));
    auto* page = engine.CreateObject("Page");
    for (const char* n : {"A", "B", "C"}) {
      auto* g = engine.CreateObject(n, page);
      g->SetActive(false);
    }
    Step();
  }
  // Joins the names in list order; with one-letter names, A opened before B reads "AB".
  std::string Listed() {
    std::string s;
    for (auto* g : stack->Objects()) s += g->Name();
    return s;
  }
  bool Shown(const char* n) { return Panel(n)->ActiveSelf(); }
};

TEST_F(PopupStackTest, BackKeyTableOfCases) {
  struct Case {
    const char* name;
    std::function<void(PopupStackTest&)> setup;
    int presses;
    const char* listedAfter;
    const char* shownAfter;  // the page panels shown after the presses
    bool quitShown;
  };
  // The names are copied into a vector because the array behind an initializer_list is gone by the
  // time the returned setup runs.
  auto open = [](std::initializer_list<const char*> list) {
    return [names = std::vector<const char*>(list)](PopupStackTest& t) {
      for (auto* n : names) t.stack->OpenObject(t.Panel(n));
    };
  };
  // Opening A, B, A and pressing once leaves "A": the second open of A neither adds an entry nor
  // lifts it above B.
  std::vector<Case> cases = {
      {"no popup: back shows the quit panel", [](PopupStackTest&) {}, 1, "", "", true},
      {"no popup: a second back hides it again", [](PopupStackTest&) {}, 2, "", "", false},
      {"one popup: back closes it, no quit panel", open({"A"}), 1, "", "", false},
      {"one popup: the second back shows the quit panel", open({"A"}), 2, "", "", true},
      {"A B A: the top is B, then A", open({"A", "B", "A"}), 1, "A", "A", false},
      {"A B A: two presses close both", open({"A", "B", "A"}), 2, "", "", false},
      {"closing from the middle leaves the top for the back key",
       [](PopupStackTest& t) {
         for (auto* n : {"A", "B", "C"}) t.stack->OpenObject(t.Panel(n));
         t.stack->CloseObject(t.Panel("B"));
       },
       1, "A", "A", false},
      {"closing a panel never listed hides it, the list stays",
       [](PopupStackTest& t) {
         t.stack->OpenObject(t.Panel("A"));
         // Shown without the stack's knowledge, so CloseObject has to hide C while finding no
         // entry to remove.
         t.Panel("C")->SetActive(true);
         t.stack->CloseObject(t.Panel("C"));
       },
       0, "A", "A", false},
      {"ClearObject leaves panels shown; back then toggles the quit panel",
       [](PopupStackTest& t) {
         t.stack->OpenObject(t.Panel("A"));
         t.stack->OpenObject(t.Panel("B"));
         t.stack->ClearObject();
       },
       1, "", "AB", true},
      {"web page open: back changes nothing, popups stay",
       [](PopupStackTest& t) {
         t.stack->OpenObject(t.Panel("A"));
         GameStatic::IsSetActiveRequest = true;
       },
       3, "A", "A", false},
      {"web page open and no popup: no quit panel",
       [](PopupStackTest&) { GameStatic::IsSetActiveRequest = true; }, 2, "", "", false},
      {"a panel with its own back action: back runs it instead of hiding the panel",
       [](PopupStackTest& t) {
         t.stack->OpenObject(t.Panel("A"));
         // The action shows C and does not hide B, so one press leaves all three shown, yet B's
         // entry is gone from the list.
         t.stack->OpenObjectWithBack(t.Panel("B"), [&t] { t.Panel("C")->SetActive(true); });
       },
       1, "A", "ABC", false},
      {"its own back action closing it through the stack leaves the next entry on top",
       [](PopupStackTest& t) {
         t.stack->OpenObject(t.Panel("A"));
         // Two presses tell the outcome apart: had the first also removed A, the second would have
         // opened the quit panel.
         t.stack->OpenObjectWithBack(t.Panel("B"), [&t] { t.stack->CloseObject(t.Panel("B")); });
       },
       2, "", "", false},
      {"an entry whose scene has gone is skipped",
       [](PopupStackTest& t) {
         t.stack->OpenObject(t.Panel("A"));
         t.stack->OpenObject(t.Panel("B"));
         engine::Engine::Destroy(t.Panel("B"));
       },
       1, "", "", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    stack->ClearObject();
    for (const char* n : {"A", "B", "C"})
      if (auto* g = engine.Find(std::string("Page/") + n)) g->SetActive(false);
    // The first case leaves the quit panel open; without this, the two presses of the second would
    // end with it shown instead of hidden.
    if (Active(QUIT)) ctr->System->QuitAppPanelSet();
    GameStatic::IsSetActiveRequest = false;
    c.setup(*this);
    for (int i = 0; i < c.presses; ++i) PressBack();
    EXPECT_EQ(Listed(), c.listedAfter);
    std::string shown;
    // Uses Find with a null check, as B may have been destroyed by the case.
    for (const char* n : {"A", "B", "C"})
      if (auto* g = engine.Find(std::string("Page/") + n); g && g->ActiveSelf()) shown += n;
    EXPECT_EQ(shown, c.shownAfter);
    EXPECT_EQ(Active(QUIT), c.quitShown);
    GameStatic::IsSetActiveRequest = false;
    // The case that destroyed B gets it back for the next case.
    if (!engine.Find("Page/B")) {
      auto* g = engine.CreateObject("B", Object("Page"));
      g->SetActive(false);
      Step();
    }
  }
}

TEST_F(PopupStackTest, TheNoNetworkPopupIsOnTheStackSoBackClosesIt) {
  ctr->OpenNotReachable();
  Step();
  EXPECT_TRUE(Active(NOT_REACHABLE));
  PressBack();
  EXPECT_FALSE(Active(NOT_REACHABLE));
  EXPECT_FALSE(Active(QUIT));
  // Its own button closes it through the stack as well.
  ctr->OpenNotReachable();
  Press(std::string(NOT_REACHABLE) + "/Panel/Buttons/Confirm");
  EXPECT_FALSE(Active(NOT_REACHABLE));
  // The entry must go as well as the panel, or the next back press would still find a popup to
  // close.
  EXPECT_TRUE(stack->Objects().empty());
}

TEST_F(PopupStackTest, TheQuitPanelButtonsCancelAndQuit) {
  PressBack();
  ASSERT_TRUE(Active(QUIT));
  Press(std::string(QUIT) + "/Panel/Buttons/Cancel");
  EXPECT_FALSE(Active(QUIT));
  PressBack();
  Press(std::string(QUIT) + "/Panel/Buttons/Confirm");
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
}  // namespace startup
