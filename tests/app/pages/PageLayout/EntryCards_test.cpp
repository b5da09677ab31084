// The entry cards of the menu pages, laid out as the app lays them out at its portrait size:
// each card's icon, name and note sit one under the other and all inside the white face of the
// card, above the soft shadow that the panel picture draws along its lower edge.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tests/support/LaidOutScene.h"

namespace {

struct Page {
  const char* scene;    // under content/packages
  const char* entries;  // the object holding the cards
};

const Page kPages[] = {
    {"HomePage/Native/Nat_0/HomePage/HomePage.scene.json", "Canvas/HomePage/Entries"},
    {"EyeCare/Native/Nat_0/EyeCare/EyeCare.scene.json", "Canvas/Entries"},
    {"LearnLearn/Native/Nat_0/LearnPractice/LearnLearn.scene.json", "Canvas/ClassHome/Courses"},
    {"PracticePractice/Native/Nat_0/LearnPractice/PracticePractice.scene.json",
     "Canvas/ClassHome/Courses"},
    {"Specialteam/Native/Nat_0/Specialteam/Specialteam.scene.json",
     "Canvas/Specialteam/Entries"},
};

// Rows at the bottom of the card picture that are not its opaque face (the shadow and the
// rounding below it), read from the picture itself: the card's sliced border draws them at
// one unit a pixel.
int ShadowRows() {
  std::string file = buildpaths::SourceDir() + "/content/resources/ui/panel.png";
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return -1;
  int rows = 0;
  const int x = s->w / 2;
  for (int y = s->h - 1; y >= 0; --y) {
    auto* px = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    if (px[3] == 255 && px[0] == 255 && px[1] == 255 && px[2] == 255) break;
    ++rows;
  }
  SDL_FreeSurface(s);
  return rows;
}

using layouttest::BoxOf;
using EntryCardsTest = layouttest::LaidOutScene<Page>;

TEST_P(EntryCardsTest, NameAndNoteStayOnTheCardFace) {
  const Page& page = GetParam();
  const int shadow = ShadowRows();
  ASSERT_GT(shadow, 0) << "the card picture has no shadow rows";
  ASSERT_TRUE(Load(page.scene));
  engine::GameObject* entries = driver.Find(page.entries);
  ASSERT_NE(entries, nullptr) << page.entries;
  ASSERT_FALSE(entries->Children().empty());
  for (engine::GameObject* card : entries->Children()) {
    SCOPED_TRACE(card->Name());
    auto* icon = card->Find("Icon");
    auto* label = card->Find("Label");
    auto* note = card->Find("Note");
    ASSERT_TRUE(icon && label && note);
    layouttest::ScreenBox c = BoxOf(*card), i = BoxOf(*icon), l = BoxOf(*label), n = BoxOf(*note);
    // At the reference size one canvas unit is one pixel.
    ASSERT_FLOAT_EQ(c.bottom - c.top, card->Rect.Height());
    EXPECT_GE(i.top, c.top);
    EXPECT_LE(i.bottom, l.top + 0.5f) << "the icon runs into the name";
    EXPECT_LE(l.bottom, n.top + 0.5f) << "the name runs into the note";
    EXPECT_LE(n.bottom, c.bottom - shadow + 0.5f)
        << "the note reaches into the card's shadow: it is cut off on screen";
  }
}

std::string PageName(const ::testing::TestParamInfo<Page>& info) {
  std::string s = info.param.scene;
  return s.substr(0, s.find('/'));
}

INSTANTIATE_TEST_SUITE_P(MenuPages, EntryCardsTest, ::testing::ValuesIn(kPages), PageName);

}  // namespace
