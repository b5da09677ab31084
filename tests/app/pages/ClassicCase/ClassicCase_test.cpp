// The classic-case page: paging of 70 a page, filter codes read from toggle names, media
// addresses from replies, and the page against the stand-in server (kinds, filters, pages).
#include <gtest/gtest.h>

#include "app/framework/tools/MediaUrl.h"
#include "app/pages/ClassicCase/ClassicCaseList.h"
#include "app/pages/ClassicCase/ClassicCaseScreen.h"
#include "engine/ui/Text.h"
#include "tests/support/PageFixture.h"

namespace {

using Slice = ClassicCaseList::PageSlice;

// The expected slice holds the first case's position, the number of cases on the page and whether
// another page follows: 71 cases put one case on page 1, starting at 70. A page past the end is
// empty, a negative page counts as the first, and a size of 0 or less puts all cases on one page.
TEST(ClassicCasePaging, PagesOfSeventy) {
  struct Row {
    size_t cases;
    int page, size;
    Slice expected;
  } rows[] = {
      {70, 0, 70, {0, 70, false}},   {71, 0, 70, {0, 70, true}},   {71, 1, 70, {70, 1, false}},
      {140, 0, 70, {0, 70, true}},   {140, 1, 70, {70, 70, false}}, {140, 2, 70, {140, 0, false}},
      {0, 0, 70, {0, 0, false}},     {5, 0, 0, {0, 5, false}},      {5, 0, -3, {0, 5, false}},
      {5, -1, 70, {0, 5, false}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.cases << " cases, page " << r.page << " of " << r.size);
    EXPECT_EQ(ClassicCaseList::Slice(r.cases, r.page, r.size), r.expected);
  }
}

// Only plain digits that fit an int make a code. A sign, a space, a trailing letter or a number
// too large gives 0, the same code as the chip named 0, so a bad name filters nothing.
TEST(ClassicCaseFilter, ToggleNamesAreReadAsCodesSafely) {
  struct Row {
    const char* name;
    int code;
  } rows[] = {{"0", 0},           {"3", 3},   {"12", 12}, {"", 0},  {"abc", 0}, {"3a", 0},
              {"-2", 0},          {" 3", 0},  {"+3", 0},  {"99999999999", 0},
              {"2147483647", 2147483647}};
  for (const auto& r : rows) EXPECT_EQ(ClassicCaseScreen::ParseCode(r.name), r.code) << r.name;
}

// Characters outside ASCII and spaces become percent codes of their UTF-8 bytes, while an existing
// %20 is kept and not encoded twice. The scheme matches in either case and keeps its spelling.
// Another scheme, a missing host or a line break gives an empty address.
TEST(MediaUrlFromReply, OnlyHttpAddressesAndEncodedNames) {
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {
      {"http://h/a/b.jpg", "http://h/a/b.jpg"},
      {"HTTPS://h/x.jpg", "HTTPS://h/x.jpg"},
      {"http://h/病例/王 小雨.jpg", "http://h/%E7%97%85%E4%BE%8B/%E7%8E%8B%20%E5%B0%8F%E9%9B%A8.jpg"},
      {"http://h/a%20b.jpg", "http://h/a%20b.jpg"},
      {"file:///etc/passwd", ""},
      {"ftp://h/a.jpg", ""},
      {"/QelShuXue/a.jpg", ""},
      {"http:///a.jpg", ""},
      {"http://h/a\nb.jpg", ""},
      {"", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(MediaUrl::FromReply(r.in), r.out) << r.in;
}

class ClassicCaseTest : public pagetest::PageFixture {
 protected:
  static constexpr const char* AMB = "Canvas/ClassicCase/AmblyopiaList";
  static constexpr const char* STRAB = "Canvas/ClassicCase/StrabismusList";
  static constexpr const char* PATH = "/app/classicCaseList";

  void TearDown() override {
    server->Reset();
    pagetest::PageFixture::TearDown();
  }
  // The case count is set before the page opens, because opening it already sends the first
  // request. Kind 2 is amblyopia and kind 1 strabismus, as in the request's type field. A failed
  // ASSERT here leaves only this helper, not the calling test.
  void OpenPage(int amblyopiaCases) {
    ASSERT_TRUE(server->SetCases(2, amblyopiaCases));
    SaveLogin("13655553001");
    StartApp("HomePage");
    // The count is taken before the page opens, so the wait ends on a new request and not on one
    // left from an earlier round of the same test.
    int before = server->Hits(PATH);
    AssetPackageRequest::Instance->UpdatePackage("ClassicCase");
    ASSERT_TRUE(RunUntil([&] { return OnScene("ClassicCase") && server->Hits(PATH) > before; }));
    Advance(1.5);
  }
  // Cards not needed on a page stay as inactive children, so only the active ones are counted;
  // ChildCount would still give 70 on a page showing one.
  int ShownCards(const std::string& list) {
    int n = 0;
    for (auto* c : Object(list + "/Scroll/Content")->Children()) n += c->ActiveSelf() ? 1 : 0;
    return n;
  }
  ClassicCaseList* List(const std::string& list) {
    return Object(list)->GetComponent<ClassicCaseList>();
  }
  nlohmann::json LastBody() { return nlohmann::json::parse(server->LastRequest(PATH)->body); }
};

TEST_F(ClassicCaseTest, ListsArePagedBySeventy) {
  struct Row {
    int cases;
    std::vector<int> pages;  // shown cards page by page
  } rows[] = {{70, {70}}, {71, {70, 1}}, {140, {70, 70}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.cases);
    OpenPage(r.cases);
    ASSERT_TRUE(Active(AMB));
    EXPECT_FALSE(Active(STRAB));
    for (size_t p = 0; p < r.pages.size(); ++p) {
      SCOPED_TRACE(p);
      EXPECT_EQ(List(AMB)->Page(), static_cast<int>(p));
      EXPECT_EQ(ShownCards(AMB), r.pages[p]);
      EXPECT_EQ(List(AMB)->IsNextPage(), p + 1 < r.pages.size());
      EXPECT_EQ(Active(std::string(AMB) + "/ButUp"), p > 0);
      // This is pressed on the last page too, where it must change nothing; the page check after
      // the loop relies on that extra press.
      List(AMB)->ButNextPage();
      Advance(1.2);
    }
    // Past the last page nothing moves; the first page comes back with its 70 cards.
    EXPECT_EQ(List(AMB)->Page(), static_cast<int>(r.pages.size()) - 1);
    // No row has more than two pages, so one step back is enough to reach the first.
    Press(std::string(AMB) + "/ButUp");
    EXPECT_EQ(List(AMB)->Page(), 0);
    EXPECT_EQ(ShownCards(AMB), 70);
    EXPECT_EQ(Object(std::string(AMB) + "/Scroll/Content")->ChildCount(), 70)
        << "cards are reused across pages";
  }
}

TEST_F(ClassicCaseTest, CardsShowTheReplyAndTheKindTabsSwitchLists) {
  OpenPage(3);
  // The whole body is compared, so a missing or an additional field fails as well. Every filter is
  // 0 before anything is chosen.
  EXPECT_EQ(LastBody(), (nlohmann::json{{"type", 2},
                                        {"age", 0},
                                        {"typesOfAmblyopia", 0},
                                        {"singleDoubleEyes", 0},
                                        {"trainTime", 0},
                                        {"severity", 0},
                                        {"progress", 0},
                                        {"sign", HttpsConfig::CaseSign}}));
  auto* card = Object(std::string(AMB) + "/Scroll/Content")->Children()[0];
  auto* item = card->GetComponent<ClassicCaseItem>();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->NameText->GetText(), item->Config().name);
  EXPECT_EQ(item->AgeText->GetText(), item->Config().age + "岁");
  EXPECT_FALSE(Active(std::string(AMB) + "/Null"));

  // Strabismus: its own list, none of the kind now.
  ASSERT_TRUE(server->SetCases(1, 0));
  // The strabismus count is set before its tab is pressed, as the press itself sends the request.
  int before = server->Hits(PATH);
  Press("Canvas/ClassicCase/Strabismus");
  ASSERT_TRUE(RunUntil([&] { return server->Hits(PATH) > before; }));
  Advance(1.2);
  EXPECT_EQ(LastBody()["type"], 1);
  EXPECT_TRUE(Active(STRAB));
  EXPECT_FALSE(Active(AMB));
  EXPECT_TRUE(Active(std::string(STRAB) + "/Null"));
  EXPECT_FALSE(Active(std::string(STRAB) + "/Scroll/Content"));
}

TEST_F(ClassicCaseTest, TheFilterPanelSendsTheChosenCodes) {
  OpenPage(140);
  const std::string screen = "Canvas/AmblyopiaScreen";
  Press("Canvas/ClassicCase/Screening");
  ASSERT_TRUE(Active(screen));
  // A chip's object name is its code, so the same text finds the chip here and is what the page
  // reads as the value to send.
  auto chip = [&](const char* group, const char* code) {
    return ToggleAt(screen + "/Panel/" + group + "/Chips/" + code);
  };
  // Nothing on in a group sends 0; two on in one group: the first in child order.
  chip("TogglesAge", "0")->SetIsOnWithoutNotify(false);
  // (Set on the fields: the chips' toggle group would turn the other one off.)
  chip("TogglesType", "0")->IsOn = false;
  // With 2 and 4 both on, the request must carry 2.
  chip("TogglesType", "2")->IsOn = true;
  chip("TogglesType", "4")->IsOn = true;
  chip("TogglesEye", "2")->SetIsOn(true);
  chip("TogglesProgress", "3")->SetIsOn(true);
  // Moving to the second page first, which 140 cases allow, makes the return to page 0 after the
  // reply visible.
  List(AMB)->ButNextPage();
  ASSERT_EQ(List(AMB)->Page(), 1);
  int before = server->Hits(PATH);
  Press(screen + "/Panel/Buttons/Confirm");
  EXPECT_FALSE(Active(screen));
  ASSERT_TRUE(RunUntil([&] { return server->Hits(PATH) > before; }));
  Advance(1.2);
  auto body = LastBody();
  // Confirming the panel keeps the kind of the open tab; only the filter codes change.
  EXPECT_EQ(body["type"], 2);
  EXPECT_EQ(body["age"], 0);
  EXPECT_EQ(body["typesOfAmblyopia"], 2);
  EXPECT_EQ(body["singleDoubleEyes"], 2);
  EXPECT_EQ(body["trainTime"], 0);
  EXPECT_EQ(body["severity"], 0);
  EXPECT_EQ(body["progress"], 3);
  EXPECT_EQ(List(AMB)->Page(), 0) << "a reply restarts at the first page";

  // Reset turns each group's first chip ("不限") on and the others off.
  Press("Canvas/ClassicCase/Screening");
  Press(screen + "/Panel/Buttons/Reset");
  for (const char* g : {"TogglesType", "TogglesAge", "TogglesEye", "TogglesTime", "TogglesDegree",
                        "TogglesProgress"}) {
    SCOPED_TRACE(g);
    // 0 would also come back from a group with nothing on, so the next line checks that the chip
    // itself is on.
    EXPECT_EQ(ClassicCaseScreen::GetAllToggles(Object(screen + "/Panel/" + g + "/Chips")), 0);
    EXPECT_TRUE(chip(g, "0")->GetIsOn());
  }
  EXPECT_TRUE(PressAndOpen("Canvas/Back", "Specialteam"));
}

}  // namespace
