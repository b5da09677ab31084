// The agreement viewer on the login page: the document of each index from the content server,
// its panel child, the cache that serves it again without network, the top of the scroll view,
// a failed load and an index without a panel child.
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include "app/pages/LoginRegister/AgreementPolicy.h"
#include "engine/ui/ScrollRect.h"
#include "tests/app/pages/LoginRegister/LoginPageFixture.h"

namespace logintest {
namespace {

// Expected texts are read from the media folder of the source tree, so the tests hold no copy of
// the documents. The viewer loads across frames, so the tests open an index, run until the shown
// text equals the file, and then read the title flags and scroll position. Server faults and a
// stopped server tell a cached, failed or late load from a normal one.
const fs::path kMedia = buildpaths::SourceDir() + "/content/media/LoginRegister";

TEST(AgreementDocumentTest, EachIndexNamesItsDocument) {
  struct Case {
    int Index;
    // Indexes 0 and 2 share one document, and 5 and -1 fall back to it as well. Index 1 gives the
    // base address followed by /TextData/Agreement/privacy.txt.
    const char* Name;
  } cases[] = {{0, "agreement"}, {1, "privacy"},   {2, "agreement"},
               {3, "logout"},    {5, "agreement"}, {-1, "agreement"}};
  HttpsConfig::ResourceUrl = "http://127.0.0.1:1/QelShuXue";
  for (const auto& c : cases) {
    EXPECT_EQ(AgreementPolicy::DocumentName(c.Index), c.Name) << c.Index;
    EXPECT_EQ(AgreementPolicy::DocumentUrl(c.Index),
              std::string("http://127.0.0.1:1/QelShuXue/TextData/Agreement/") + c.Name + ".txt");
  }
}

class AgreementViewerTest : public LoginPageFixture {
 protected:
  // SetUp calls this ahead of StartApp, so the preference is already there when the login page
  // loads.
  void BeforeStart() override { LocalPrefs::SetInt("MyUserStatement", 1); }

  AgreementPolicy* Viewer() { return Object(VIEWER)->GetComponent<AgreementPolicy>(); }
  std::string Shown() { return TextOf(std::string(VIEWER) + "/Panel/Scroll/Content/ContentText"); }
  engine::ScrollRect* Scroll() {
    return Object(std::string(VIEWER) + "/Panel/Scroll")->GetComponent<engine::ScrollRect>();
  }
  // Opens the document and runs until its text is in (or `seconds` passed).
  bool Open(int index, const std::string& expected, double seconds = 20) {
    // The wait compares text only, so reopening the same document proves a new load only because
    // OpenPanel empties the old text first. False means the time ran out.
    Viewer()->OpenPanel(index);
    return RunUntil([&] { return Shown() == expected; }, seconds);
  }
  // One flag per title in child order, so the position of the true flag is the opened index:
  // privacy, index 1, gives false, true, false, false.
  std::vector<bool> TitlesShown() {
    std::vector<bool> out;
    for (auto* child : Object(std::string(VIEWER) + "/Panel/Titles")->Children())
      out.push_back(child->ActiveSelf());
    return out;
  }
};

TEST_F(AgreementViewerTest, TheLinksOpenTheirDocumentWithItsTitleAtTheTop) {
  const std::string privacy = ReadFile(kMedia / "privacy.txt");
  const std::string agreement = ReadFile(kMedia / "agreement.txt");
  ASSERT_FALSE(privacy.empty());
  Press(std::string(PAGE) + "/Consent/PrivacyPolicy");
  ASSERT_TRUE(RunUntil([&] { return Shown() == privacy; })) << Shown();
  EXPECT_TRUE(Active(VIEWER));
  EXPECT_EQ(TitlesShown(), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(stack->Objects().back(), Object(VIEWER));
  Step();
  EXPECT_FLOAT_EQ(Scroll()->VerticalNormalizedPosition(), 1) << "at the top";

  // Scrolled down, then the other link: the other text, again from its top.
  Scroll()->SetVerticalNormalizedPosition(0);
  // Position 1 is the top and 0 the bottom. The check after this frame proves that the view really
  // left the top; without it the later check for 1 could pass with no reset.
  Step();
  ASSERT_LT(Scroll()->VerticalNormalizedPosition(), 0.5f) << "the text is longer than the view";
  PressBack();
  EXPECT_FALSE(Active(VIEWER)) << "the back key closes the viewer";
  Press(std::string(PAGE) + "/Consent/UserAgreement");
  ASSERT_TRUE(RunUntil([&] { return Shown() == agreement; })) << Shown();
  // The text alone cannot tell index 2 from index 0, as both show the agreement; the third title
  // can.
  EXPECT_EQ(TitlesShown(), (std::vector<bool>{false, false, true, false}));
  Step();
  EXPECT_FLOAT_EQ(Scroll()->VerticalNormalizedPosition(), 1);
  Press(std::string(VIEWER) + "/Panel/Buttons/Close");
  EXPECT_FALSE(Active(VIEWER));
}

TEST_F(AgreementViewerTest, ADocumentLoadedOnceIsShownFromTheCacheWithoutNetwork) {
  const std::string logout = ReadFile(kMedia / "logout.txt");
  ASSERT_TRUE(Open(3, logout));
  Viewer()->ClosePanel();
  // With the server down, the second opening can get its text only from what the first one stored.
  server->Stop();
  ASSERT_TRUE(Open(3, logout)) << Shown();
  EXPECT_EQ(TitlesShown(), (std::vector<bool>{false, false, false, true}));
  ASSERT_TRUE(server->Restart());
}

TEST_F(AgreementViewerTest, AFailedLoadShowsAnEmptyTextNeverTheLastDocument) {
  const std::string privacy = ReadFile(kMedia / "privacy.txt");
  ASSERT_TRUE(Open(1, privacy));
  ASSERT_TRUE(server->SetFault("/QelShuXue/TextData/Agreement/agreement.txt", "status", 404));
  ClearTips();
  Viewer()->OpenPanel(0);
  // No frame runs between OpenPanel and this check, so the clearing has to happen inside the call
  // itself.
  EXPECT_EQ(Shown(), "") << "the old document is gone at once";
  int hits = server->Hits("/QelShuXue/TextData/Agreement/agreement.txt");
  // Waiting for the request to reach the server keeps the next check from passing merely because
  // nothing was asked yet.
  ASSERT_TRUE(
      RunUntil([&] { return server->Hits("/QelShuXue/TextData/Agreement/agreement.txt") > hits; }));
  Advance(3);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(TitlesShown(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(AgreementViewerTest, AnOpeningThatEndsLateNeverReplacesTheNewerDocument) {
  const std::string logout = ReadFile(kMedia / "logout.txt");
  // The delay keeps index 2 loading while index 3 is opened and shown, so the older reply comes
  // last.
  ASSERT_TRUE(server->SetFault("/QelShuXue/TextData/Agreement/agreement.txt", "delay", 1500));
  Viewer()->OpenPanel(2);
  Step();
  ASSERT_TRUE(Open(3, logout));
  // Without a request for the agreement there would be no late reply, and the final check would
  // prove nothing.
  ASSERT_TRUE(
      RunUntil([&] { return server->Hits("/QelShuXue/TextData/Agreement/agreement.txt") > 0; }));
  Advance(4);
  // The condition is never true, so this runs for its full limit and the false result is ignored.
  RunUntil([] { return false; }, 2);
  EXPECT_EQ(Shown(), logout);
}

TEST_F(AgreementViewerTest, AnIndexWithoutItsPanelGivesATipAndNothingOpens) {
  ClearTips();
  // There are four titles, for indexes 0 to 3, so 7 has none and the tip ends in ":7". For -1
  // DocumentName still gives a name, so a valid document name is not enough to open the viewer.
  Viewer()->OpenPanel(7);
  Step();
  EXPECT_EQ(Tips(), std::vector<std::string>{std::string(AgreementPolicy::NO_DOCUMENT_TIP) + ":7"});
  EXPECT_FALSE(Active(VIEWER));
  Viewer()->OpenPanel(-1);
  Step();
  EXPECT_FALSE(Active(VIEWER));
}

}  // namespace
}  // namespace logintest
