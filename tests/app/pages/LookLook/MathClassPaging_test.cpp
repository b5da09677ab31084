// The lesson grid's pages without a scene: cards on each page, the page text, the paging buttons,
// the paging bar and the room under the cards, for 0, 1, 4, 5 and 10 lessons; the name asset and
// the lesson addresses.
#include <gtest/gtest.h>

#include "app/framework/config/HttpsConfig.h"
#include "app/pages/LookLook/MathClassNameData.h"
#include "app/pages/LookLook/MathClassPaging.h"
#include "app/pages/LookLook/MathClassVideoItem.h"

namespace {

// Pure calls with literal inputs check three helpers: the paging arithmetic, the reader of the
// lesson names and the builder of the cover and video addresses. Each row of the page table holds
// a lesson total, a card limit and a requested page, then the value expected in each compared
// field of the returned MathClassPage. The address test replaces the shared
// HttpsConfig::ResourceUrl and puts the saved value back at its end.
struct PageCase {
  int Total, PerPage, Page;
  int Items, First;
  const char* Text;
  bool Previous, Next, Bar;
  float Inset;
};

TEST(MathClassPaging, EachPageOfTheGrid) {
  // With 10 lessons at 4 a page there are 3 pages, so page 7 becomes index 2: its first lesson is
  // 2 * 4 = 8 and 10 - 8 = 2 cards remain. The inset is 160 where the bar shows and 40 where one
  // page or none hides it.
  const PageCase cases[] = {
      {0, 4, 0, 0, 0, "0/0", false, false, false, 40},
      {1, 4, 0, 1, 0, "1/1", false, false, false, 40},
      {4, 4, 0, 4, 0, "1/1", false, false, false, 40},
      {5, 4, 0, 4, 0, "1/2", false, true, true, 160},
      {5, 4, 1, 1, 4, "2/2", true, false, true, 160},
      {10, 4, 0, 4, 0, "1/3", false, true, true, 160},
      {10, 4, 1, 4, 4, "2/3", true, true, true, 160},
      {10, 4, 2, 2, 8, "3/3", true, false, true, 160},
      // A page past either end shows the nearest one.
      {10, 4, 7, 2, 8, "3/3", true, false, true, 160},
      {10, 4, -1, 4, 0, "1/3", false, true, true, 160},
      // Fewer than one card a page counts as one.
      {3, 0, 1, 1, 1, "2/3", true, true, true, 160},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.Total << " lessons, " << c.PerPage << " a page, page " << c.Page);
    MathClassPage p = MathClassPaging::Page(c.Total, c.PerPage, c.Page);
    EXPECT_EQ(p.ItemCount, c.Items);
    EXPECT_EQ(p.FirstIndex, c.First);
    EXPECT_EQ(p.PageText, c.Text);
    EXPECT_EQ(p.PreviousInteractable, c.Previous);
    EXPECT_EQ(p.NextInteractable, c.Next);
    EXPECT_EQ(p.ShowPageBar, c.Bar);
    EXPECT_EQ(p.BottomInset, c.Inset);
  }
}

TEST(MathClassPaging, PageCountIsTheCeilingOfLessonsOverCards) {
  // 5 lessons need a second page for the one left over, while 8 fill two pages exactly. A negative
  // total gives no pages.
  const int cases[][3] = {{0, 4, 0},  {1, 4, 1},   {4, 4, 1}, {5, 4, 2}, {8, 4, 2},
                          {10, 4, 3}, {10, 1, 10}, {7, 0, 7}, {-3, 4, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(MathClassPaging::PageCount(c[0], c[1]), c[2]) << c[0] << " / " << c[1];
}

TEST(MathClassNameData, ReadsTheNamesInOrderAndRefusesOtherShapes) {
  auto ok = MathClassNameData::FromJson(
      nlohmann::ordered_json::parse(R"({"NameArray": [{"Name": "数一数"}, {"Name": "比一比"}]})"));
  ASSERT_TRUE(ok) << ok.ErrorText();
  ASSERT_EQ(ok.Value().NameArray.size(), 2u);
  EXPECT_EQ(ok.Value().NameArray[0].Name, "数一数");
  EXPECT_EQ(ok.Value().NameArray[1].Name, "比一比");

  // Each text is valid JSON, so the parser accepts it and the refusal has to come from FromJson.
  for (const char* bad : {R"([])", R"({"Names": []})", R"({"NameArray": {}})",
                          R"({"NameArray": [{"Name": 3}]})", R"({"NameArray": ["数一数"]})"})
    EXPECT_FALSE(MathClassNameData::FromJson(nlohmann::ordered_json::parse(bad))) << bad;
}

TEST(MathClassVideoItem, CoverAndVideoAddressesOfALesson) {
  const std::string saved = HttpsConfig::ResourceUrl;
  HttpsConfig::ResourceUrl = "https://content.example/QelShuXue";
  const std::string base =
      "https://content.example/QelShuXue/VideoPlayer/PreschoolClass/ShuXue/KanYiKan/";
  EXPECT_EQ(MathClassVideoItem::CoverUrl("数一数"), base + "Image/%E6%95%B0%E4%B8%80%E6%95%B0.png");
  EXPECT_EQ(MathClassVideoItem::VideoAddress("数一数"),
            base + "Video/%E6%95%B0%E4%B8%80%E6%95%B0.mp4");
  // A slash inside a name must become %2F, or the name would split into two path segments.
  EXPECT_EQ(MathClassVideoItem::VideoAddress("1/2 lesson"), base + "Video/1%2F2%20lesson.mp4");
  HttpsConfig::ResourceUrl = saved;
}

}  // namespace
