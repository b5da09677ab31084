// The maths lesson grid against the stand-in server: its pages of covers from the built-in name
// list, the grid with 0, 4, 5 and 10 lessons, a lesson played in the video panel with its sound,
// with the grating canvas around it, and leaving it by its back button or by the back key: pictures
// and sound stop, the grating goes, the grid shows again (the back key on the grid offers to quit).
#include <gtest/gtest.h>

#include "app/framework/model/cache/TextureDataManager.h"
#include "app/grating/RasterManager.h"
#include "app/pages/LookLook/MathClassKanYiKan.h"
#include "engine/core/Engine.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/PageFixture.h"

namespace {

constexpr const char* GRID = "Canvas/MathClass/Grid";
constexpr const char* ITEMS = "Canvas/MathClass/Grid/ItemList";
constexpr const char* BAR = "Canvas/MathClass/Grid/PageBar";
constexpr const char* PANEL = "Canvas/VideoPanel";
constexpr const char* VIDEO = "Canvas/VideoPanel/Video";

class LookLookTest : public pagetest::PageFixture {
 protected:
  // Starts on the login page and enters the lessons through the package request, as the app does,
  // instead of loading the scene directly. The assertion ends this helper only, not the test that
  // calls it. The two extra frames give the new scene time to lay itself out.
  void OpenGrid() {
    StartApp("LoginRegister");
    AssetPackageRequest::Instance->UpdatePackage("LookLook");
    ASSERT_TRUE(RunUntil([&] { return OnScene("LookLook"); }, 60));
    Frames(2);
  }
  // Looked up at each call and not kept, because the grid exists only once its scene is loaded.
  MathClassKanYiKan* Grid() { return Object(GRID)->GetComponent<MathClassKanYiKan>(); }
  engine::VideoPlayer* Player() { return Object(VIDEO)->GetComponent<engine::VideoPlayer>(); }
  // The names on the cards shown, in order.
  std::vector<std::string> ShownNames() {
    std::vector<std::string> out;
    for (engine::GameObject* card : Object(ITEMS)->Children())
      if (card->ActiveSelf()) out.push_back(card->GetComponent<MathClassVideoItem>()->Name());
    return out;
  }
  // Hidden cards are skipped, since they have no cover to wait for. With no card shown at all the
  // result is true, so callers must know that the grid is filled.
  bool CoversShown() {
    for (engine::GameObject* card : Object(ITEMS)->Children()) {
      if (!card->ActiveSelf()) continue;
      auto* image = card->Find("Cover")->GetComponent<engine::Image>();
      if (!image->Sprite) return false;
    }
    return true;
  }
  bool Interactable(const std::string& path) {
    return Object(path)->GetComponent<engine::Button>()->Interactable;
  }
};

// Six lessons at four to a page give 4 and 2 cards, hence "1/2" and "2/2". The paging buttons are
// locked at the two ends of the list.
TEST_F(LookLookTest, PagesOfCoversFromTheLessonList) {
  OpenGrid();
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"数一数", "比一比", "认识图形", "认识钟表"}));
  EXPECT_EQ(TextOf(std::string(BAR) + "/PageText"), "1/2");
  EXPECT_TRUE(Active(BAR));
  EXPECT_FALSE(Interactable(std::string(BAR) + "/Previous"));
  EXPECT_TRUE(Interactable(std::string(BAR) + "/Next"));
  ASSERT_TRUE(RunUntil([&] { return CoversShown(); })) << "the covers did not load";
  auto& cache = TextureDataManager::GetInstance();
  // Kept to look the same address up again after the page change, when the cover must be gone from
  // the cache.
  const std::string firstCover = MathClassVideoItem::CoverUrl("数一数");
  EXPECT_TRUE(cache.ContainsKey(firstCover));
  // The scroll view fits the cards: two rows, their spacing and the room above the paging bar.
  EXPECT_FLOAT_EQ(Object(GRID)->Rect.Height(), 24 + 400 + 24 + 400 + 160);

  Press(std::string(BAR) + "/Next");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"分一分", "找规律"}));
  EXPECT_EQ(TextOf(std::string(BAR) + "/PageText"), "2/2");
  EXPECT_TRUE(Interactable(std::string(BAR) + "/Previous"));
  EXPECT_FALSE(Interactable(std::string(BAR) + "/Next"));
  // The covers of the page left are out of the cache; the cards beyond the page are hidden.
  EXPECT_FALSE(cache.ContainsKey(firstCover));
  EXPECT_FALSE(cache.ContainsKey(MathClassVideoItem::CoverUrl("认识钟表")));
  // Two lessons are shown but four cards remain: unused cards are hidden for reuse and not
  // destroyed.
  EXPECT_EQ(Object(ITEMS)->ChildCount(), 4);
  ASSERT_TRUE(RunUntil([&] { return CoversShown(); }));
  // Past the last page nothing changes.
  Grid()->BtnChangePage(true);
  // Page numbers count from 0 inside the grid, so the last of two pages is 1 while the label reads
  // "2/2". The call goes straight to the method because the locked button would not pass a press
  // on.
  EXPECT_EQ(Grid()->CurPageNum(), 1);
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"分一分", "找规律"}));

  Press(std::string(BAR) + "/Previous");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"数一数", "比一比", "认识图形", "认识钟表"}));
  EXPECT_EQ(TextOf(std::string(BAR) + "/PageText"), "1/2");
}

TEST_F(LookLookTest, ALateCoverOfTheLastPageNeverLandsOnACardOfThisPage) {
  StartApp("LoginRegister");
  // The first lesson's cover comes slowly: the card shows the next page's lesson by then.
  ASSERT_TRUE(server->SetFault(
      "/QelShuXue/VideoPlayer/PreschoolClass/ShuXue/KanYiKan/Image/数一数.png", "delay", 800));
  AssetPackageRequest::Instance->UpdatePackage("LookLook");
  // Waits just until the list is filled and not for the whole scene, so that the page is turned
  // while the slow cover is still on its way.
  ASSERT_TRUE(RunUntil(
      [&] {
        engine::GameObject* g = engine.Find(GRID);
        auto* grid = g ? g->GetComponent<MathClassKanYiKan>() : nullptr;
        return grid && grid->TotalItemNum() > 0;
      },
      60));
  Press(std::string(BAR) + "/Next");
  ASSERT_TRUE(RunUntil([&] { return OnScene("LookLook") && CoversShown(); }, 60));
  // Runs on after this page's covers are in, which gives the slow one time to arrive. If the card
  // still took it, the wrong picture would be there by now.
  Advance(1.5);
  engine::GameObject* card = Object(std::string(ITEMS) + "/VideoItem");
  ASSERT_EQ(card->GetComponent<MathClassVideoItem>()->Name(), "分一分");
  const auto& sprite = card->Find("Cover")->GetComponent<engine::Image>()->Sprite;
  ASSERT_TRUE(sprite);
  // The card keeps its name and its picture separately, so the right name proves nothing about the
  // cover. The texture itself is compared with the cached one for this lesson's address.
  EXPECT_EQ(sprite->Tex.Get(),
            TextureDataManager::GetInstance().GetTexture(MathClassVideoItem::CoverUrl("分一分")))
      << "the card shows another lesson's cover";
}

TEST_F(LookLookTest, GridOfZeroFourFiveAndTenLessons) {
  OpenGrid();
  struct Case {
    // Ten lessons make pages of 4, 4 and 2 cards. The inset below the cards is 160 when the paging
    // bar needs room and 40 when one page or none leaves the bar hidden. The entry for zero
    // lessons still holds one page with 0 cards, so that the loop runs once and checks the empty
    // grid.
    int Lessons;
    std::vector<int> CardsPerPage;
    float Inset;
  };
  const Case cases[] = {{0, {0}, 40}, {4, {4}, 40}, {5, {4, 1}, 160}, {10, {4, 4, 2}, 160}};
  const std::vector<std::string> names = {"数一数", "比一比", "认识图形", "认识钟表", "分一分"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Lessons) + " lessons");
    MathClassKanYiKan* grid = Grid();
    // The list is replaced in place and InitView builds the grid from it. The case before may have
    // ended on its last page, so InitView must also go back to the first one.
    grid->NameData.NameArray.clear();
    for (int i = 0; i < c.Lessons; ++i) grid->NameData.NameArray.push_back({names[i % 5]});
    grid->InitView();
    Frames(3);
    const int pages = static_cast<int>(c.CardsPerPage.size());
    // An empty list has no pages at all, although the table gives it one entry to check, and its
    // label reads "0/0".
    EXPECT_EQ(grid->TotalPageNum(), c.Lessons ? pages : 0);
    EXPECT_EQ(Active(BAR), pages > 1);
    EXPECT_EQ(Object(ITEMS)->GetComponent<engine::GridLayoutGroup>()->PaddingBottom, c.Inset);
    for (int p = 0; p < pages; ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      std::vector<std::string> want;
      // Names repeat after five, so the second card of page 2 is lesson (1 * 4 + 1) % 5 = 0, which
      // is 数一数 again.
      for (int i = 0; i < c.CardsPerPage[p]; ++i) want.push_back(names[(p * 4 + i) % 5]);
      EXPECT_EQ(ShownNames(), want);
      EXPECT_EQ(TextOf(std::string(BAR) + "/PageText"),
                c.Lessons ? std::to_string(p + 1) + "/" + std::to_string(pages) : "0/0");
      EXPECT_EQ(Interactable(std::string(BAR) + "/Previous"), p > 0);
      EXPECT_EQ(Interactable(std::string(BAR) + "/Next"), p + 1 < pages);
      // Next is pressed between pages but not on the last one, where it is locked.
      if (p + 1 < pages) Press(std::string(BAR) + "/Next");
      Frames(2);
    }
  }
}

TEST_F(LookLookTest, ALessonPlaysWithItsSoundAndLeavingItStopsBothAndShowsTheGrid) {
  OpenGrid();
  // The second card is used, so that a panel which took the first lesson by default would show the
  // wrong title and address.
  Press(std::string(ITEMS) + "/VideoItem1");
  EXPECT_TRUE(Active(PANEL));
  EXPECT_FALSE(Active("Canvas/MathClass"));
  EXPECT_TRUE(Active("Canvas/RasterCanvas"));
  EXPECT_EQ(TextOf(std::string(PANEL) + "/Title/Label"), "比一比");
  engine::VideoPlayer* player = Player();
  auto* loader = Object(VIDEO)->GetComponent<LoadVideoUrl>();
  EXPECT_EQ(Str(loader->VideoUrl()), MathClassVideoItem::VideoAddress("比一比"));
  EXPECT_EQ(player->Source(), MathClassVideoItem::VideoAddress("比一比"));
  // Both conditions are needed: pictures can run while the sound is silent, and the sound has to
  // be well under way before stopping it means anything.
  ASSERT_TRUE(RunUntil([&] { return player->IsPlaying() && player->SoundTime() > 0.5; }, 60))
      << "the lesson never played with sound";
  ASSERT_TRUE(player->HasSound());
  // The grating canvas over the lesson has chosen its grating.
  auto* grating = Object("Canvas/RasterCanvas")->GetComponent<RasterManager>();
  ASSERT_TRUE(grating);
  EXPECT_FALSE(grating->RasterConfig().RasterName.empty());

  Press(std::string(PANEL) + "/Back");
  EXPECT_FALSE(Active(PANEL));
  EXPECT_FALSE(Active("Canvas/RasterCanvas"));
  EXPECT_TRUE(Active("Canvas/MathClass"));
  EXPECT_TRUE(Active(GRID));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Source(), "");
  // The sound's position is read after leaving and again a second later. Exact equality is right
  // here, since a stopped sound keeps its position and one still running would have moved on.
  const double sound = player->SoundTime();
  Advance(1);
  EXPECT_EQ(player->SoundTime(), sound) << "the sound went on after leaving the lesson";
  EXPECT_EQ(ShownNames().size(), 4u);

  // Another lesson after it starts from its own beginning.
  Press(std::string(ITEMS) + "/VideoItem");
  EXPECT_EQ(Str(loader->VideoUrl()), MathClassVideoItem::VideoAddress("数一数"));
  ASSERT_TRUE(RunUntil([&] { return player->IsPlaying(); }, 60));
  // The player is reused for the next lesson. A position under one second shows that it starts
  // afresh and doesn't carry on from the last one.
  EXPECT_LT(player->Time(), 1.0);
}

TEST_F(LookLookTest, TheBackKeyDuringALessonLeavesItAndOnTheGridOffersToQuit) {
  OpenGrid();
  engine::VideoPlayer* player = Player();
  // Two lessons run one after the other, which shows that the back key's handling is set up anew
  // for the second lesson and not used up by the first.
  for (const char* card : {"/VideoItem1", "/VideoItem"}) {
    SCOPED_TRACE(card);
    Press(std::string(ITEMS) + card);
    ASSERT_TRUE(Active(PANEL));
    ASSERT_TRUE(RunUntil([&] { return player->IsPlaying() && player->SoundTime() > 0.2; }, 60));
    PressBack();
    // The same key opens the quit panel on the grid, so during a lesson the lesson must take the
    // press first and let nothing through.
    EXPECT_FALSE(Active(QUIT)) << "the back key offered to quit during a lesson";
    EXPECT_FALSE(Active(PANEL));
    EXPECT_FALSE(Active("Canvas/RasterCanvas"));
    EXPECT_TRUE(Active(GRID));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Source(), "");
    const double sound = player->SoundTime();
    Advance(1);
    EXPECT_EQ(player->SoundTime(), sound) << "the sound went on after the back key";
  }
  // Left by its button, a lesson leaves nothing behind for the back key.
  Press(std::string(ITEMS) + "/VideoItem2");
  // Leaving by the button must also withdraw the lesson's claim on the back key. If it stayed, the
  // next press would go to a lesson that is already closed and the quit panel would not appear.
  Press(std::string(PANEL) + "/Back");
  ASSERT_FALSE(Active(PANEL));
  PressBack();
  EXPECT_TRUE(Active(QUIT)) << "on the grid the back key offers to quit";
  EXPECT_TRUE(Active(GRID));
  EXPECT_FALSE(Active(PANEL));
}

}  // namespace
