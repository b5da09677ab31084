// The clock lesson played headless in its package scene with its generated media: one list
// picture per clock, pages turned with wrap-around, both parts rebuilt on every page with the
// template kept wherever it sits, the content stacked one frame later, auto-play in order with
// its timing from the clip lengths (missing, empty and zero-length clips skipped; off at the
// end), and the page buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "app/framework/model/request/SetActiveRequest.h"
#include "app/learning/RecognizingTime/RecognizingTimeAnalysis.h"
#include "app/learning/RecognizingTime/RecognizingTimeBtnAudio.h"
#include "app/learning/RecognizingTime/RecognizingTimeBtnItem.h"
#include "app/learning/RecognizingTime/RecognizingTimeCtr.h"
#include "engine/core/Engine.h"
#include "tests/app/learning/LessonBrowser/LessonSceneFixture.h"

namespace {

const std::string kPage = "Canvas/AnalysisPanel";
// Ends in a slash so that a part's name can be appended. Tests that need the content object itself
// cut the last character off.
const std::string kParts = kPage + "/Scroll/Content/";

// A silent clip of exactly `seconds`.
engine::AudioClipRef Clip(double seconds) {
  // Rounds to a whole number of frames. Each frame takes two samples, so 0.5 s needs FREQUENCY / 2
  // frames and FREQUENCY zeros, and 0 s gives an empty sample list.
  size_t frames = static_cast<size_t>(std::lround(seconds * engine::AudioClip::FREQUENCY));
  return engine::AudioClip::FromSamples(std::vector<int16_t>(frames * 2, 0), "test");
}

// The height is the sum of all four inputs, and each Y is the centre of its part measured down
// from the top. For 400, 300, 40, 30 the grid centre is -400 / 2 = -200 and the column centre is
// -(400 + 40 + 300 / 2) = -590.
TEST(ClockContentPlacement, StacksTheGridAboveTheColumn) {
  struct Case {
    float grid, column, spacing, bottom;
    float height, gridY, columnY;
  };
  // An empty part adds no height of its own but the spacing stays: with no grid, the column of 300
  // still starts 40 down and its centre is at -190.
  const Case cases[] = {
      {400, 300, 40, 30, 770, -200, -590},  // the default offsets
      {0, 300, 40, 30, 370, 0, -190},       // every item in the column: an empty grid
      {400, 0, 40, 30, 470, -200, -440},    // every item in the grid
      {0, 0, 40, 30, 70, 0, -40},          {100, 50, 10, 5, 165, -50, -135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grid << " + " << c.column);
    TimeContentPlacement p =
        RecognizingTimeAnalysis::PlaceParts(c.grid, c.column, c.spacing, c.bottom);
    EXPECT_FLOAT_EQ(p.ContentHeight, c.height);
    EXPECT_FLOAT_EQ(p.GridY, c.gridY);
    EXPECT_FLOAT_EQ(p.VerticalY, c.columnY);
  }
}

class ClockLessonTest : public lessontest::LessonSceneFixture {
 protected:
  void SetUp() override { Load("RecognizingTime"); }
  RecognizingTimeCtr* Ctr() { return RecognizingTimeCtr::Instance.Get(); }
  // Looked up anew on each call and usable while the page is closed, since tests read its toggle
  // after Back. The result of Find is not checked, so the scene must be loaded.
  RecognizingTimeAnalysis* Page() {
    return driver.Find(kPage)->GetComponent<RecognizingTimeAnalysis>();
  }
  std::string ListButton(int i) {
    return "Canvas/MainPanel/Clocks/ClockButton" + std::to_string(i);
  }
  // A reference into the controller's own array with no range check. It stays valid only while
  // that array is not cleared or resized.
  const ItemData& Item(int i) { return Ctr()->TimeData.ItemDataArray[i]; }
  // The pictures of the page's buttons, grid part first.
  std::vector<const engine::Sprite*> PagePictures() {
    std::vector<const engine::Sprite*> out;
    for (auto* b : Page()->Buttons()) out.push_back(b->Image->Sprite.get());
    return out;
  }
  // Splits the items by layout and keeps the data order inside each part, which is the order
  // Buttons() is compared in. Layouts column, grid, column, grid give items 1, 3, 0, 2.
  std::vector<const engine::Sprite*> PicturesOf(const ItemData& item) {
    std::vector<const engine::Sprite*> grid, column;
    for (const AudioItem& a : item.AudioItems)
      (a.Layout == ::Layout::Grid ? grid : column).push_back(a.ItemSprite.get());
    grid.insert(grid.end(), column.begin(), column.end());
    return grid;
  }
  engine::GameObject* Part(const char* name) { return driver.Find(kParts + name); }
};

TEST_F(ClockLessonTest, TheListHoldsEveryClockAndPagesWrapAround) {
  // Asserted first because every later line dereferences the controller.
  ASSERT_TRUE(Ctr());
  ASSERT_EQ(Ctr()->TotalCount(), 8);
  EXPECT_EQ(driver.Find("Canvas/MainPanel/Clocks")->ChildCount(), 8);
  Shot("clock_list.png");
  Tap(ListButton(7));
  EXPECT_TRUE(Active(kPage));
  EXPECT_EQ(Ctr()->CurPageIndex, 7);
  EXPECT_EQ(PagePictures(), PicturesOf(Item(7)));
  // The steps build on each other, starting from page 7: 7 to 0, to 1, back to 0, and round to 7
  // again.
  struct Step {
    const char* button;
    int page;
  };
  // Next on the last item opens item 0; previous on item 0 opens the last one.
  for (Step s : {Step{"NextBtn", 0}, Step{"NextBtn", 1}, Step{"PrevBtn", 0}, Step{"PrevBtn", 7}}) {
    SCOPED_TRACE(s.button);
    Tap(kPage + "/" + s.button);
    driver.RunFrames(1);
    EXPECT_EQ(Ctr()->CurPageIndex, s.page);
    EXPECT_EQ(PagePictures(), PicturesOf(Item(s.page)));
    // A count that stays the same over the page turns shows that the buttons of the page before
    // are removed and not piled up.
    EXPECT_EQ(Part("GridPart")->Children().size(), 3u) << "two pictures and the template";
    // These three are all rows, as the template sits in the grid part.
    EXPECT_EQ(Part("ColumnPart")->Children().size(), 3u);
  }
  Tap(kPage + "/Back");
  EXPECT_FALSE(Active(kPage));
}

TEST_F(ClockLessonTest, TheContentIsStackedOneFrameLaterAndScrolledToTheTop) {
  auto* content = driver.Find(kParts.substr(0, kParts.size() - 1));
  // Item 1 with five more rows in its column, so that the page scrolls.
  ItemData tall = Item(1);
  // Appending a vector's own last element is well defined even when the append reallocates.
  for (int k = 0; k < 5; ++k) tall.AudioItems.push_back(tall.AudioItems.back());
  ItemData columnOnly = Item(1);
  for (auto& item : columnOnly.AudioItems) item.Layout = ::Layout::Vertical;
  struct Case {
    const char* name;
    const ItemData* item;
    float grid;    // height of the grid part
    float column;  // height of the column part
  };
  // A column of n children has n - 1 gaps of 24: three rows of 150 give 498, eight give 1368, and
  // two clocks of 440 with three rows give 1426. The two clocks of the grid share one row, so the
  // grid is 440 high, not 880.
  const Case cases[] = {
      {"two clocks above three rows", &Item(1), 440, 3 * 150 + 2 * 24},
      {"a column of eight rows", &tall, 440, 8 * 150 + 7 * 24},
      {"every picture in the column: an empty grid", &columnOnly, 0, 2 * 440 + 3 * 150 + 4 * 24},
  };
  auto* listButton = driver.Find(ListButton(1))->GetComponent<RecognizingTimeBtnItem>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Changes only what this list button opens. The controller's list keeps its own item 1, so the
    // pointer to it in the cases still refers to unaltered data.
    listButton->InitItem(*c.item, 1);
    // Scrolled down on the page before.
    content->Rect.AnchoredPosition.y = 400;
    Tap(ListButton(1));
    // The grid's cells take the first picture's size, whatever its part.
    const engine::Sprite& first = *c.item->AudioItems[0].ItemSprite;
    EXPECT_FLOAT_EQ(Page()->GridLayout->CellSize.x, first.Region.width);
    EXPECT_FLOAT_EQ(Page()->GridLayout->CellSize.y, first.Region.height);
    // The stacking reads the heights of the parts, which are only settled after the page has been
    // filled, so measuring waits until both have happened.
    driver.RunFrames(2);
    EXPECT_FLOAT_EQ(Part("GridPart")->Rect.Height(), c.grid);
    EXPECT_FLOAT_EQ(Part("ColumnPart")->Rect.Height(), c.column);
    // The 40 is the spacing between the parts and the 30 the space below. The first case gives 440
    // + 498 + 70 = 1008, with the grid at -220 and the column at -249 - 440 - 40 = -729.
    EXPECT_FLOAT_EQ(content->Rect.SizeDelta.y, c.grid + c.column + 40 + 30);
    EXPECT_FLOAT_EQ(Part("GridPart")->Rect.AnchoredPosition.y, -c.grid / 2);
    EXPECT_FLOAT_EQ(Part("ColumnPart")->Rect.AnchoredPosition.y, -c.column / 2 - c.grid - 40);
    // The offset of 400 set before the tap would still be here if opening a page did not reset the
    // scroll.
    EXPECT_NEAR(content->Rect.AnchoredPosition.y, 0, 0.5) << "at the top";
    // Compares addresses, so the picture is taken only for the item as the package has it.
    if (c.item == &Item(1)) Shot("clock_detail.png");
    Tap(kPage + "/Back");
  }
  // The tall page scrolls down from the top.
  listButton->InitItem(tall, 1);
  Tap(ListButton(1));
  driver.RunFrames(2);
  // A normalized position of 1 is the top and 0 the bottom. The content is 440 + 1368 + 70 = 1878
  // high here, which leaves room to scroll.
  EXPECT_NEAR(Page()->ScrollRect->VerticalNormalizedPosition(), 1, 1e-3);
  ASSERT_TRUE(driver.Drag(kPage + "/Scroll", 0, -300));
  // Gives the scroll movement time to settle before the position is read.
  driver.RunFrames(30);
  EXPECT_LT(Page()->ScrollRect->VerticalNormalizedPosition(), 0.9);
}

// The page's buttons are made from this template, so clearing a part must remove the old buttons
// and leave the template alive, or the next page could not be built.
TEST_F(ClockLessonTest, ClearingThePartsKeepsTheTemplateWhereverItSits) {
  auto* tmpl = Page()->BtnAudio->Owner();
  struct Case {
    const char* name;
    std::function<void()> place;
  };
  // The moves are carried out one after another on the same page, so each case starts from where
  // the one before left the template. In the last case the template is no direct child of the
  // part, and removing its holder must not take it along.
  const Case cases[] = {
      {"in the grid, as the scene keeps it", [] {}},
      {"in the column", [&] { tmpl->SetParent(Part("ColumnPart")); }},
      {"inside a holder in the column",
       [&] {
         auto* holder = driver.GetEngine().CreateObject("Holder", Part("ColumnPart"));
         tmpl->SetParent(holder);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.place();
    // Several pages in a row, so that the parts are also cleared after a rebuild with the template
    // in its new place.
    for (int page : {2, 3, 4}) {
      Page()->InitView(Item(page).AudioItems);
      driver.RunFrames(1);
      // Must come before tmpl is used: tmpl is a plain pointer and would dangle if the object had
      // been destroyed.
      ASSERT_TRUE(Page()->BtnAudio) << "the template was destroyed";
      // The template stays inactive, so it is neither shown nor counted among the page's pictures.
      EXPECT_FALSE(tmpl->ActiveSelf());
      EXPECT_EQ(PagePictures(), PicturesOf(Item(page)));
    }
  }
}

// Each case fills the open page with its own items, switches auto-play on and steps frame by
// frame, noting when the source changes to another clip.
TEST_F(ClockLessonTest, AutoPlayFollowsTheClipsInOrderAndSwitchesOffAtTheEnd) {
  Tap(ListButton(0));
  struct Case {
    const char* name;
    std::vector<double> clips;  // seconds; -1 no clip, 0 a clip of no length
    std::vector<int> plays;     // the items heard, in order
  };
  const Case cases[] = {
      {"every clip", {0.5, 1.0, 0.25}, {0, 1, 2}},
      {"the second absent: first and third back to back", {0.5, -1, 0.75}, {0, 2}},
      {"a clip of no length is skipped", {0, 0.5, 0}, {1}},
      {"only missing clips", {-1, -1, -1}, {}},
      {"only clips of no length", {0, 0}, {}},
      {"no items", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<AudioItem> items;
    std::vector<engine::AudioClipRef> clips;
    for (double s : c.clips) {
      // All items copy the same picture and layout, so they share one part and their place on the
      // page is their index in c.clips.
      AudioItem a = Item(0).AudioItems[0];
      // A separate clip object for each item, since the loop below tells the clips apart by
      // identity and not by length.
      a.Clip = s < 0 ? nullptr : Clip(s);
      clips.push_back(a.Clip);
      items.push_back(a);
    }
    Page()->InitView(items);
    driver.RunFrames(2);
    // The tap flips the switch, so it has to be off at this point. Each case checks at its end
    // that it is.
    Tap(kPage + "/AutoPlay");
    // When each clip started, in seconds after the switch went on.
    std::vector<std::pair<int, double>> heard;
    engine::AudioClipRef last;
    double t = 0;
    // The longest case lasts 0.5 + 1.0 + 0.25 = 1.75 s. The limit of 4 s only ends the loop when
    // the switch never goes off, and the check after it then fails.
    for (; t < 4 && Page()->ToggleAuto->GetIsOn(); t += engine::Driver::kStep) {
      const auto& now = Page()->AudioSource->Clip();
      // A clip is noted on the first frame it is seen playing, not on each frame it lasts. As last
      // starts out null, a source without a clip is not noted.
      if (Page()->AudioSource->IsPlaying() && now != last) {
        for (size_t i = 0; i < clips.size(); ++i)
          if (clips[i] == now) heard.push_back({static_cast<int>(i), t});
        last = now;
      }
      driver.RunFrames(1);
    }
    EXPECT_FALSE(Page()->ToggleAuto->GetIsOn()) << "auto-play switches off at the end";
    EXPECT_FALSE(Page()->IsAutoPlaying());
    std::vector<int> order;
    for (auto& h : heard) order.push_back(h.first);
    EXPECT_EQ(order, c.plays);
    // No pause between sounds: each starts when the ones before it have ended.
    double expected = 0;
    for (size_t k = 0; k < heard.size(); ++k) {
      // For 0.5, 1.0, 0.25 the starts are 0, 0.5 and 1.5 s. With the second clip absent, the third
      // starts at 0.5 s. The tolerance allows for starts that fall on whole frames.
      EXPECT_NEAR(heard[k].second, expected, 2.5 * engine::Driver::kStep) << "clip " << k;
      expected += c.clips[heard[k].first];
    }
    // With nothing heard the expected time is 0, so the switch must go off within about three
    // frames.
    EXPECT_NEAR(t, expected, 3 * engine::Driver::kStep) << "off when the last clip has ended";
  }
}

TEST_F(ClockLessonTest, PageButtonsPlayOneVoiceAndEndAutoPlay) {
  Tap(ListButton(4));
  driver.RunFrames(2);
  auto buttons = Page()->Buttons();
  // Asserted because the buttons at 0 and 3 are indexed below.
  ASSERT_EQ(buttons.size(), 5u);
  Tap(kPage + "/AutoPlay");
  driver.RunFrames(1);
  ASSERT_TRUE(Page()->IsAutoPlaying());
  Tap(buttons[3]->Owner()->Path());
  EXPECT_FALSE(Page()->ToggleAuto->GetIsOn());
  EXPECT_FALSE(Page()->IsAutoPlaying());
  // Using the button's index for the data holds only while this item lists its grid pictures
  // before its column ones, since the buttons go part by part.
  EXPECT_EQ(Page()->AudioSource->Clip(), Item(4).AudioItems[3].Clip);
  Tap(buttons[0]->Owner()->Path());
  driver.RunFrames(1);
  EXPECT_EQ(Playing().size(), 1u) << "one voice at a time";
  EXPECT_EQ(Page()->AudioSource->Clip(), Item(4).AudioItems[0].Clip);
  // A button without a clip changes nothing, not even a running auto-play.
  std::vector<AudioItem> items = Item(4).AudioItems;
  // Changes the local copy only, so the controller's item keeps its clip.
  items[2].Clip = nullptr;
  Page()->InitView(items);
  driver.RunFrames(2);
  Tap(kPage + "/AutoPlay");
  driver.RunFrames(1);
  // Holds on to the clip heard before the tap, to show afterwards that the source was not
  // switched.
  auto playing = Page()->AudioSource->Clip();
  Tap(Page()->Buttons()[2]->Owner()->Path());
  EXPECT_TRUE(Page()->ToggleAuto->GetIsOn());
  EXPECT_TRUE(Page()->IsAutoPlaying());
  EXPECT_EQ(Page()->AudioSource->Clip(), playing);
  // A page change ends auto-play and the sound.
  Tap(kPage + "/NextBtn");
  EXPECT_FALSE(Page()->ToggleAuto->GetIsOn());
  EXPECT_TRUE(Playing().empty());
}

}  // namespace

namespace {

TEST_F(ClockLessonTest, DataReadsPresentAbsentAndMissingMembers) {
  const std::string pic = "Study/Stu_0/RecognizingTime/Pictures/t0300_face.png";
  const std::string clip = "Study/Stu_0/RecognizingTime/Sounds/t0300_face.wav";
  struct Case {
    const char* name;
    // Either a string, which names an asset to load, or the object itself written inline.
    nlohmann::json data;
    int items;
    int audioItems;  // of the first item
    ::Layout firstLayout;
    bool firstClip;
    bool fails;
  };
  auto parse = [](const std::string& text) { return nlohmann::json::parse(text); };
  // An absent layout reads as Vertical and an absent clip as null, both without an error. An
  // unknown layout name is an error, yet the item is still in the list with the Vertical layout.
  const Case cases[] = {
      {"the package's data asset", "Study/Stu_0/RecognizingTime/Data/RecognizingTimeData.json", 8,
       5, ::Layout::Grid, true, false},
      {"no array", parse("{}"), 0, 0, ::Layout::Vertical, false, false},
      {"an item without its page", parse(R"({"ItemDataArray": [{"OutSprite": ")" + pic + R"("}]})"),
       1, 0, ::Layout::Vertical, false, false},
      {"a button without layout or clip",
       parse(R"({"ItemDataArray": [{"AudioItems": [{"ItemSprite": ")" + pic + R"("}]}]})"), 1, 1,
       ::Layout::Vertical, false, false},
      {"a grid button with its clip",
       parse(R"({"ItemDataArray": [{"AudioItems": [{"Layout": "Grid", "ItemSprite": ")" + pic +
             R"(", "Clip": ")" + clip + R"("}]}]})"),
       1, 1, ::Layout::Grid, true, false},
      {"an unknown layout", parse(R"({"ItemDataArray": [{"AudioItems": [{"Layout": "Round"}]}]})"),
       1, 1, ::Layout::Vertical, false, true},
  };
  std::string src = buildpaths::SourceDir() + "/content/packages/RecognizingTime";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LoadContext ctx;
    // The paths in the data are relative to these roots: the package's folder in the source tree
    // and the generated media in the build tree.
    ctx.PackageRoots = {src, buildpaths::BinaryDir() + "/media/package/RecognizingTime"};
    RecognizingTimeData data;
    engine::FieldCodec<RecognizingTimeData>::Read(data, c.data, ctx, nullptr);
    // Errors must appear in the cases marked as failing and in no others.
    EXPECT_EQ(!ctx.Errors.empty(), c.fails);
    ASSERT_EQ(static_cast<int>(data.ItemDataArray.size()), c.items);
    // Without items there is no first one to look at, and indexing an empty vector is undefined.
    if (c.items == 0) continue;
    const auto& audio = data.ItemDataArray[0].AudioItems;
    ASSERT_EQ(static_cast<int>(audio.size()), c.audioItems);
    if (audio.empty()) continue;
    EXPECT_EQ(audio[0].Layout, c.firstLayout);
    EXPECT_EQ(static_cast<bool>(audio[0].Clip), c.firstClip);
  }
}

TEST_F(ClockLessonTest, NoItemsAndEmptyPagesLeaveNothingToTurn) {
  // A page without picture buttons: both parts empty, the content only its offsets, and the
  // grid's cells as they were.
  Tap(ListButton(2));
  driver.RunFrames(2);
  // A copy taken while the page still has pictures, because an empty page has no first picture to
  // size the cells by.
  engine::Vec2 cells = Page()->GridLayout->CellSize;
  Tap(kPage + "/Back");
  ItemData empty = Item(2);
  empty.AudioItems.clear();
  // Only the list button gets the empty page. Turning pages still reads the controller's list, so
  // the next button later reaches item 3 with its sounds.
  driver.Find(ListButton(2))->GetComponent<RecognizingTimeBtnItem>()->InitItem(empty, 2);
  Tap(ListButton(2));
  driver.RunFrames(2);
  EXPECT_TRUE(Page()->Buttons().empty());
  // No grid and no column leave 0 + 0 + 40 + 30.
  EXPECT_FLOAT_EQ(driver.Find(kParts.substr(0, kParts.size() - 1))->Rect.SizeDelta.y, 70);
  EXPECT_EQ(Page()->GridLayout->CellSize, cells);
  Tap(kPage + "/AutoPlay");
  driver.RunFrames(1);
  EXPECT_FALSE(Page()->ToggleAuto->GetIsOn()) << "nothing to play: the switch goes off again";
  // Closing the page while auto-play runs ends it and its sound.
  Tap(kPage + "/NextBtn");
  driver.RunFrames(2);
  Tap(kPage + "/AutoPlay");
  driver.RunFrames(1);
  ASSERT_TRUE(Page()->IsAutoPlaying());
  Tap(kPage + "/Back");
  EXPECT_FALSE(Page()->ToggleAuto->GetIsOn());
  EXPECT_FALSE(Page()->IsAutoPlaying());
  EXPECT_TRUE(Playing().empty());
  // A list without items: no buttons, and turning pages does nothing.
  int before = driver.Find("Canvas/MainPanel/Clocks")->ChildCount();
  // References from Item() are invalid from here on.
  Ctr()->TimeData.ItemDataArray.clear();
  Ctr()->InitView();
  EXPECT_EQ(Ctr()->TotalCount(), 0);
  // The list buttons made at the start are still there: filling from an empty list adds none and
  // removes none.
  EXPECT_EQ(driver.Find("Canvas/MainPanel/Clocks")->ChildCount(), before);
  Ctr()->CurPageIndex = 0;
  // With a count of 0 there is no page to wrap to, so both directions must return before using the
  // count or an item.
  Ctr()->ChangePage(true);
  Ctr()->ChangePage(false);
  EXPECT_EQ(Ctr()->CurPageIndex, 0);
}

}  // namespace

namespace {

// Opening a page by turning to it must not add the page to the popup stack again, or one press of
// the back key would leave entries behind.
TEST_F(ClockLessonTest, PageChangesListThePageOnceSoOneBackKeyClosesItAndItsAutoPlay) {
  auto* stack = driver.GetEngine().CreateObject("PopupStack")->AddComponent<SetActiveRequest>();
  driver.RunFrames(1);
  // The page has to find this very stack through the shared instance, or the checks on its objects
  // would prove nothing.
  ASSERT_EQ(SetActiveRequest::Instance.Get(), stack);
  Tap(ListButton(5));
  Tap(kPage + "/NextBtn");
  Tap(kPage + "/PrevBtn");
  Tap(kPage + "/PrevBtn");
  // The page was opened once and turned three times, 5 to 6 to 5 to 4, and still has a single
  // entry.
  EXPECT_EQ(stack->Objects(), std::vector<engine::GameObject*>{driver.Find(kPage)});
  driver.RunFrames(2);
  Tap(kPage + "/AutoPlay");
  driver.RunFrames(1);
  ASSERT_TRUE(Page()->IsAutoPlaying());
  driver.PressBack();
  driver.RunFrames(1);
  EXPECT_FALSE(Active(kPage));
  EXPECT_TRUE(stack->Objects().empty());
  EXPECT_FALSE(Page()->IsAutoPlaying());
  EXPECT_FALSE(Page()->ToggleAuto->GetIsOn());
  EXPECT_TRUE(Playing().empty());
  // The page's own back button closes it through the stack as well.
  Tap(ListButton(0));
  Tap(kPage + "/Back");
  EXPECT_FALSE(Active(kPage));
  EXPECT_TRUE(stack->Objects().empty());
}

}  // namespace
