// Status-bar tips and the on-screen log of the app canvas, on the virtual clock.
#include <gtest/gtest.h>

#include "app/framework/config/GameStatic.h"
#include "engine/net/Reachability.h"
#include "tests/support/StartupFixture.h"

namespace startup {
namespace {

class WarmTipTest : public StartupFixture {
 protected:
  void SetUp() override {
    LoadFirstScene();
    Step();
  }
};

TEST_F(WarmTipTest, TwoTipsWithinTheTipTimeShareTheFirstTipsEnd) {
  ctr->StatusBarTip("第一条");
  EXPECT_TRUE(Active(STATUS_BAR));
  EXPECT_EQ(TextOf(STATUS_TEXT), "第一条");
  Advance(1.0);
  ctr->StatusBarTip("第二条");
  EXPECT_EQ(TextOf(STATUS_TEXT), "第二条");
  // The first tip's 1.8 s end 0.8 s later and take the second text with them.
  Advance(0.75);
  EXPECT_TRUE(Active(STATUS_BAR));
  Advance(0.1);
  EXPECT_FALSE(Active(STATUS_BAR));
  EXPECT_EQ(TextOf(STATUS_TEXT), "");
  // A tip after that runs its own full time.
  ctr->StatusBarTip("第三条");
  Advance(1.75);
  EXPECT_TRUE(Active(STATUS_BAR));
  Advance(0.1);
  EXPECT_FALSE(Active(STATUS_BAR));
}

TEST_F(WarmTipTest, ScreenLogLinesTableOfCases) {
  auto repeat = [](const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<size_t> codePointsPerLine;
  };
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += (i ? "\n" : "") + std::string("L") + std::to_string(i);
  std::vector<Case> cases = {
      {"250 latin characters: 120, 120 and 10", repeat("a", 250), {120, 120, 10}},
      {"240 characters: two full lines", repeat("a", 240), {120, 120}},
      {"250 Chinese characters count as 250, not as 750 bytes", repeat("护", 250), {120, 120, 10}},
      {"a 4-byte character is never split", repeat("b", 119) + "😀" + "c", {120, 1}},
      {"empty pieces between line breaks are kept", "a\n\nb", {1, 0, 1}},
      {"an empty text is one empty line", "", {0}},
  };
  auto codePoints = [](const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto lines = HotUpdateWarmTip::ScreenLogLines(c.text);
    std::vector<size_t> got;
    std::string joined;
    for (auto& l : lines) {
      got.push_back(codePoints(l));
      joined += l;
    }
    EXPECT_EQ(got, c.codePointsPerLine);
    std::string expectedJoined = c.text;
    std::erase(expectedJoined, '\n');
    EXPECT_EQ(joined, expectedJoined) << "no character is lost or repeated";
  }
  auto last = HotUpdateWarmTip::ScreenLogLines(sixty);
  ASSERT_EQ(last.size(), 50u);
  EXPECT_EQ(last.front(), "L10");
  EXPECT_EQ(last.back(), "L59");
}

TEST_F(WarmTipTest, ScreenLogReplacesTheTextAndEachCallClearsFifteenSecondsAfterItself) {
  ctr->WarmTip->ScreenLog("first");
  EXPECT_EQ(TextOf(SCREEN_LOG), "first");
  Advance(10);
  ctr->WarmTip->ScreenLog("second");
  EXPECT_EQ(TextOf(SCREEN_LOG), "second");
  // The first call's clock ends 5 s later and clears the second text too.
  Advance(4.9);
  EXPECT_EQ(TextOf(SCREEN_LOG), "second");
  Advance(0.2);
  EXPECT_EQ(TextOf(SCREEN_LOG), "");
}

TEST_F(WarmTipTest, ScreenLogOfAnErrorAfterTheStatementWasAccepted) {
  // Reports of these errors have no network to go to.
  engine::Reachability::SetProvider(
      [](const std::string&) { return engine::NetworkReachability::NotReachable; });
  // The scene hides the on-screen log (IsLogText false), but its text is kept current.
  EXPECT_FALSE(Active(SCREEN_LOG));
  engine::Log::Error("before acceptance");
  EXPECT_EQ(TextOf(SCREEN_LOG), "");
  GameStatic::IsMyUserStatement = true;
  engine::Log::Warning("a warning is never shown");
  EXPECT_EQ(TextOf(SCREEN_LOG), "");
  engine::Log::Error("坏了");
  EXPECT_EQ(TextOf(SCREEN_LOG), "Error日志:\n坏了跟踪:\n");
  GameStatic::User_token = "tok-on-screen-42";
  engine::Log::Write(engine::LogType::Exception, "reply {\"token\":\"tok-on-screen-42\"}",
                     "at ?password=hunter22");
  EXPECT_EQ(TextOf(SCREEN_LOG), "Exception日志:\nreply {\"token\":\"***\"}跟踪:\nat ?password=***");
}

}  // namespace
}  // namespace startup
