// The status-bar tip as the user sees it over the pages of the real app: it shows below the
// page's title and back button, so that the page stays named while the tip is up, in portrait and
// in a landscape game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/framework/tools/OtherTool.h"
#include "engine/core/GameObject.h"
#include "tests/support/LaidOutScene.h"
#include "tests/support/PageFixture.h"

namespace {

constexpr const char* TIP = "HotUpdateCanvas/WarmTip/StatusBar";

using layouttest::BoxOf;

class StatusTipTest : public pagetest::PageFixture {
 protected:
  // Shows a tip and checks it against the page's own top row.
  void ExpectClearOfTheTopRow(const std::string& title, const std::string& back) {
    OtherTool::TipWarning("提示");
    Frames(2);
    auto* tip = Object(TIP);
    ASSERT_TRUE(tip && tip->ActiveInHierarchy()) << "no tip on screen";
    layouttest::ScreenBox t = BoxOf(*tip);
    for (const std::string& path : {title, back}) {
      if (path.empty()) continue;
      SCOPED_TRACE(path);
      auto* g = Object(path);
      ASSERT_TRUE(g && g->ActiveInHierarchy());
      layouttest::ScreenBox s = BoxOf(*g);
      EXPECT_TRUE(t.top >= s.bottom || t.bottom <= s.top)
          << "the tip (" << t.top << ".." << t.bottom << ") covers " << path << " (" << s.top
          << ".." << s.bottom << ")";
    }
    Advance(4);  // the tip goes
  }
};

TEST_F(StatusTipTest, TheTipLeavesTheTitleAndTheBackButtonInSight) {
  SaveLogin("13655557001");
  StartApp("HomePage");
  ExpectClearOfTheTopRow("Canvas/Title", "");
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/TabBar/PersonalCenter", "PersonalCenter"));
  ExpectClearOfTheTopRow("Canvas/Title", "Canvas/Back");
  ASSERT_TRUE(PressAndOpen("Canvas/Back", "HomePage"));
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/PracticePractice", "PracticePractice"));
  ASSERT_TRUE(PressAndOpen("Canvas/ClassHome/Courses/CompareAndCompare", "CompareAndCompare"));
  Frames(2);
  ExpectClearOfTheTopRow("Canvas/MainPanel/Title", "Canvas/MainPanel/Back");
}

}  // namespace
