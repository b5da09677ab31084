// The short-video library of the specialist-team page: its data asset, tab names, media
// addresses, and the grid and video panel against the stand-in server.
#include <gtest/gtest.h>

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/common/LoadTextureUrl.h"
#include "app/pages/Specialteam/SpeciaKnowVideo.h"
#include "app/pages/Specialteam/SpeciaVideoPlay.h"
#include "engine/ui/Button.h"
#include "tests/support/PageFixture.h"

namespace {

// The data tests run on plain values: JSON goes in, and categories, tab numbers and addresses come
// out. The page tests then log in, walk from the home page to the specialist-team page and read
// the grid as a user sees it: the active cards, the cover address a card holds and the video
// address its click hands to the panel. They build their expected addresses with the same
// functions that the data tests pin to literal strings. Request counts on the server show which
// videos a click really loads.
TEST(KnowVideoData, ReadsCategoriesAndSkipsWhatDoesNotFit) {
  auto config = KnowVideoConfig::FromJson(nlohmann::json::parse(R"({"Configs": [
      {"ChinaTypeName": "推荐", "Type": 0, "VideoPaths": ["a", "b"]},
      {"ChinaTypeName": "案例", "Type": 4, "VideoPaths": ["c", 5, null]},
      {"ChinaTypeName": "未知", "Type": 9},
      "not a category"]})"));
  // Four entries go in and three come out: the bare string is dropped, while a category with unfit
  // fields is kept with what can be read.
  ASSERT_EQ(config.Configs.size(), 3u);
  EXPECT_EQ(config.Configs[0].VideoPaths, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(config.Configs[1].Type, KnowVideoConfig::Type::Cases);
  // Paths are filtered one by one, so "c" survives although the number 5 and the null beside it
  // are left out.
  EXPECT_EQ(config.Configs[1].VideoPaths, std::vector<std::string>{"c"});
  // The unknown type 9 falls back to Recommended instead of dropping the category, and a missing
  // VideoPaths reads as an empty list.
  EXPECT_EQ(config.Configs[2].Type, KnowVideoConfig::Type::Recommended);
  EXPECT_TRUE(config.Configs[2].VideoPaths.empty());
  EXPECT_TRUE(KnowVideoConfig::FromJson(nlohmann::json::parse("[1]")).Configs.empty());
}

TEST(KnowVideoData, TabNamesAndAddresses) {
  struct Row {
    const char* name;
    // -1 marks a name that is no tab number. The whole name has to fit, so "1x" is not read as 1.
    int index;
  } rows[] = {{"0", 0}, {"4", 4}, {"12", 12}, {"", -1}, {"x", -1}, {"1x", -1}, {"-1", -1}};
  for (const auto& r : rows) EXPECT_EQ(SpeciaKnowVideo::TabIndex(r.name), r.index) << r.name;
  // The address functions read this static when called, so it has to be set before the checks
  // below.
  HttpsConfig::ResourceUrl = "http://h/QelShuXue";
  // The slash between folder and name stays, while the name is percent-encoded as UTF-8: 小 becomes
  // %E5%B0%8F.
  EXPECT_EQ(SpeciaKnowVideo::CoverUrl("Cases/小雨"),
            "http://h/QelShuXue/Resources/ShortVideo/Cover/Cases/%E5%B0%8F%E9%9B%A8.jpg");
  EXPECT_EQ(SpeciaKnowVideo::VideoUrl("Train/a b"),
            "http://h/QelShuXue/Resources/ShortVideo/Video/Train/a%20b.mp4");
  EXPECT_EQ(SpeciaVideoPlay::PageVideoUrl("team_intro"),
            "http://h/QelShuXue/VideoPlayer/Specialteam/team_intro.mp4");
}

class ShortVideoTest : public pagetest::PageFixture {
 protected:
  static constexpr const char* SV = "Canvas/Specialteam/ShortVideo";
  static constexpr const char* PANEL = "Canvas/VideoPanel";

  void SetUp() override {
    pagetest::PageFixture::SetUp();
    LocalPrefs::SetInt("QelFromSubmitInfo", 1);  // no lead form over the grid
    SaveLogin("13655556001");
    StartApp("HomePage");
    // A failed assertion here ends SetUp, and the framework then skips the test body, so no test
    // runs on the wrong page.
    ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/Specialteam", "Specialteam"));
    Advance(0.5);
  }
  // Cards that the current tab does not need stay in the content but are inactive, so only the
  // active children count as shown.
  std::vector<engine::GameObject*> Shown() {
    std::vector<engine::GameObject*> out;
    for (auto* c : Object(std::string(SV) + "/Scroll/Content")->Children())
      if (c->ActiveSelf()) out.push_back(c);
    return out;
  }
  SpeciaKnowVideo* Grid() { return Object(SV)->GetComponent<SpeciaKnowVideo>(); }
  void Tab(int i) { ToggleAt(std::string(SV) + "/Tabs/" + std::to_string(i))->SetIsOn(true); }
  // Relies on the cover being the first child of the card; a change of the card's layout has to be
  // followed here.
  std::string CoverOf(engine::GameObject* card) {
    return Str(card->Children()[0]->GetComponent<LoadTextureUrl>()->ImgUrl());
  }
  // Invoking the event runs every listener on the button, also one left from an earlier tab, which
  // the reuse test depends on.
  std::string Click(engine::GameObject* card) {
    card->GetComponent<engine::Button>()->OnClick.Invoke();
    Advance(0.3);
    return Str(Object(std::string(PANEL) + "/Panel/Video")->GetComponent<LoadVideoUrl>()->VideoUrl());
  }
};

TEST_F(ShortVideoTest, TabsRebindReusedCardsAndEachClickOpensItsVideo) {
  const auto& configs = Grid()->KnowVideoConfig.Configs;
  ASSERT_EQ(configs.size(), 5u);
  ASSERT_EQ(configs[0].VideoPaths.size(), 8u);
  ASSERT_EQ(configs[4].VideoPaths.size(), 2u);
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 8u) << "category 0 on the first run";
  EXPECT_EQ(CoverOf(shown[0]), SpeciaKnowVideo::CoverUrl(configs[0].VideoPaths[0]));

  // Going from eight cards to two has to hide six of them, and the two left must take the covers
  // and clicks of category 4.
  Tab(4);
  shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(Object(std::string(SV) + "/Scroll/Content")->ChildCount(), 8) << "cards reused";
  EXPECT_EQ(CoverOf(shown[1]), SpeciaKnowVideo::CoverUrl(configs[4].VideoPaths[1]));
  EXPECT_EQ(Click(shown[1]), SpeciaKnowVideo::VideoUrl(configs[4].VideoPaths[1]));
  Press(std::string(PANEL) + "/Panel/Buttons/Close");

  // Across several switches the reused second card opens only the video it shows: the videos it
  // showed before are not fetched by its click.
  Tab(1);
  Tab(0);
  shown = Shown();
  ASSERT_EQ(shown.size(), 8u);
  auto served = [](const std::string& path) {
    return "/QelShuXue/Resources/ShortVideo/Video/" + path + ".mp4";
  };
  const std::string now = configs[0].VideoPaths[1], before1 = configs[1].VideoPaths[1],
                    before4 = configs[4].VideoPaths[1];
  // The three paths must differ, or a request for the shown video would also count as one for an
  // old video.
  ASSERT_NE(now, before1);
  ASSERT_NE(now, before4);
  // The video of category 4 was already opened above, so only the change in these counts says
  // something about the next click.
  int hitsNow = server->Hits(served(now)), hits1 = server->Hits(served(before1)),
      hits4 = server->Hits(served(before4));
  EXPECT_EQ(Click(shown[1]), SpeciaKnowVideo::VideoUrl(now));
  ASSERT_TRUE(RunUntil([&] { return server->Hits(served(now)) > hitsNow; }))
      << "the shown video is fetched";
  // The extra second gives a late request for an old video time to arrive before the counts are
  // compared.
  Advance(1);
  EXPECT_EQ(server->Hits(served(before1)), hits1);
  EXPECT_EQ(server->Hits(served(before4)), hits4);
  EXPECT_EQ(stack->Objects().size(), 1u);
}

TEST_F(ShortVideoTest, ThePageSoundPausesWhileAVideoIsOpen) {
  auto* source = Object("Canvas")->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(source);
  // Without a sound that plays beforehand, the checks for pausing and resuming would prove
  // nothing.
  ASSERT_TRUE(source->IsPlaying());
  Press(std::string(SV) + "/TeamIntro");
  ASSERT_TRUE(Active(PANEL));
  EXPECT_TRUE(source->IsPaused());
  EXPECT_EQ(Str(Object(std::string(PANEL) + "/Panel/Video")->GetComponent<LoadVideoUrl>()->VideoUrl()),
            SpeciaVideoPlay::PageVideoUrl("team_intro"));
  Press(std::string(PANEL) + "/Panel/Buttons/Close");
  EXPECT_FALSE(Active(PANEL));
  EXPECT_FALSE(source->IsPaused());
  EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
