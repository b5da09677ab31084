// Drawing only what changed: which region two frames differ in, that a frame drawn in part has
// the same pixels as the same frame drawn whole (over the widget gallery with its tween and GIF
// playing), and that a frame where nothing changed draws nothing, headless and in the window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/FrameDiff.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/headless/SoftwareTarget.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/SceneReader.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UILayout.h"
#include "tests/support/BuildPaths.h"

namespace lumi_test {
namespace {

using namespace engine;

// Takes a position and a size. Corners run lower-left, upper-left, upper-right, lower-right with y
// growing downwards, so the lower corners have the larger y.
DrawCommand Box(float x, float y, float w, float h, Color c = {0.2f, 0.5f, 0.9f, 1}) {
  DrawQuad q;
  q.Corners[0] = {x, y + h};
  q.Corners[1] = {x, y};
  q.Corners[2] = {x + w, y};
  q.Corners[3] = {x + w, y + h};
  q.Tint = c;
  return q;
}

DrawList List(std::vector<DrawCommand> commands) {
  DrawList l;
  l.Commands = std::move(commands);
  return l;
}

// Shared edges count as covered: a rectangle covers itself.
bool Covers(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y &&
         outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

// Strict comparisons, so rectangles that only touch do not overlap: one that ends at x 150 and one
// that starts there are apart.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

TEST(FrameDiffTest, FindsWhatChangedBetweenTwoFrames) {
  const Rect screen{0, 0, 1000, 1000};
  // A white backdrop over the whole screen with two small boxes on it. The small boxes can change
  // as regions, while a change of the backdrop touches every pixel and so asks for a whole draw.
  const DrawList base = List({Box(0, 0, 1000, 1000, {1, 1, 1, 1}), Box(100, 100, 50, 50),
                              Box(600, 600, 40, 40)});
  // One frame to compare with `base`, and the answer wanted. The two rectangle fields are read
  // only when `kind` is Region; the other cases leave them empty.
  struct Case {
    const char* name;
    DrawList now;
    FrameChange::Kind kind;
    std::vector<Rect> mustCover;  // Region: what the area must hold
    Rect mustMiss;                // Region: a rectangle the area must leave alone
  } cases[] = {
      {"the same frame", base, FrameChange::Kind::None, {}, {}},
      {"a box moves",
       List({Box(0, 0, 1000, 1000, {1, 1, 1, 1}), Box(120, 100, 50, 50), Box(600, 600, 40, 40)}),
       FrameChange::Kind::Region,
       {{100, 100, 50, 50}, {120, 100, 50, 50}},
       {600, 600, 40, 40}},
      {"a colour changes at the end",
       List({Box(0, 0, 1000, 1000, {1, 1, 1, 1}), Box(100, 100, 50, 50),
             Box(600, 600, 40, 40, {1, 0, 0, 1})}),
       FrameChange::Kind::Region,
       {{600, 600, 40, 40}},
       {100, 100, 50, 50}},
      {"a box comes in the middle",
       List({Box(0, 0, 1000, 1000, {1, 1, 1, 1}), Box(100, 100, 50, 50), Box(300, 300, 10, 10),
             Box(600, 600, 40, 40)}),
       FrameChange::Kind::Region,
       {{300, 300, 10, 10}},
       {600, 600, 40, 40}},
      {"a box goes",
       List({Box(0, 0, 1000, 1000, {1, 1, 1, 1}), Box(600, 600, 40, 40)}),
       FrameChange::Kind::Region,
       {{100, 100, 50, 50}},
       {600, 600, 40, 40}},
      {"two boxes far apart change",
       List({Box(0, 0, 1000, 1000, {1, 1, 1, 1}), Box(100, 100, 50, 50, {1, 0, 0, 1}),
             Box(600, 600, 40, 40, {1, 0, 0, 1})}),
       FrameChange::Kind::Region,
       {{100, 100, 50, 50}, {600, 600, 40, 40}},
       {300, 300, 100, 100}},  // between them: not drawn again
      {"the background changes colour",
       List({Box(0, 0, 1000, 1000, {0, 0, 0, 1}), Box(100, 100, 50, 50), Box(600, 600, 40, 40)}),
       FrameChange::Kind::Whole,
       {},
       {}},
      {"a clip comes",
       List({Box(0, 0, 1000, 1000, {1, 1, 1, 1}), PushClip{{0, 0, 500, 500}},
             Box(100, 100, 50, 50), PopClip{}, Box(600, 600, 40, 40)}),
       FrameChange::Kind::Whole,
       {},
       {}},
      {"a change off the screen",
       List({Box(0, 0, 1000, 1000, {1, 1, 1, 1}), Box(100, 100, 50, 50), Box(600, 600, 40, 40),
             Box(2000, 2000, 40, 40)}),
       FrameChange::Kind::None,
       {},
       {}},
  };
  for (const Case& c : cases) {
    // A new diff for each case, so no case sees a frame remembered by another. With nothing
    // remembered, even a frame equal to `base` has to be drawn whole.
    FrameDiff diff;
    EXPECT_EQ(diff.Compare(c.now, screen, nullptr).What, FrameChange::Kind::Whole)
        << c.name << ": nothing drawn before";
    diff.Remember(base);
    FrameChange got = diff.Compare(c.now, screen, nullptr);
    EXPECT_EQ(got.What, c.kind) << c.name;
    if (got.What != FrameChange::Kind::Region) continue;
    for (const Rect& r : c.mustCover) {
      // One single area has to hold the rectangle; two areas that cover it only together do not
      // pass. For the moved box both the old and the new place are asked for, since the old one
      // must be painted over.
      bool covered = false;
      for (const Rect& a : got.Areas) covered = covered || Covers(a, r);
      EXPECT_TRUE(covered) << c.name;
    }
    // Every area has to keep clear of `mustMiss`. With two boxes changed, one area around both
    // would run from 100 to 640 and hit the rectangle at 300..400, so that case passes only with
    // separate areas.
    for (const Rect& a : got.Areas) {
      EXPECT_FALSE(Overlaps(a, c.mustMiss)) << c.name;
      // An area must stay below 600,000 of the screen's 1,000,000 pixels; the answer for more than
      // that should be a whole draw, not a region.
      EXPECT_LT(a.width * a.height, 0.6f * 1000 * 1000) << c.name;
    }
  }
}

TEST(FrameDiffTest, ANewTextureVersionOrAGoneTextureIsAChange) {
  const Rect screen{0, 0, 200, 200};
  Texture tex(4, 4, "picture");
  DrawQuad q = std::get<DrawQuad>(Box(10, 10, 20, 20));
  q.Tex = Handle<Texture>(&tex);
  DrawList list = List({q});
  FrameDiff diff;
  diff.Remember(list);
  EXPECT_EQ(diff.Compare(list, screen, nullptr).What, FrameChange::Kind::None);
  // The list is the same object with the same handle, so the texture's version is the only thing
  // that can give the change away.
  tex.MarkChanged();  // a GIF's or a video's next picture
  FrameChange c = diff.Compare(list, screen, nullptr);
  ASSERT_EQ(c.What, FrameChange::Kind::Region);
  EXPECT_TRUE(Covers(c.Area, {10, 10, 20, 20}));
}

class FrameDiffDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(_fonts.Open().Ok()); }
  // Declared before `_text`, which is built from it: members are constructed in this order and
  // destroyed in reverse, so the fonts outlive the renderer that uses them.
  FontLibrary _fonts;
  TextRenderer _text{_fonts};
};

TEST_F(FrameDiffDrawTest, AFrameWhereNothingChangedDrawsNothing) {
  SoftwareTarget target(&_text);
  DrawText label;
  label.Text = "不变的页面";
  label.Corners[0] = {20, 100};
  label.Corners[1] = {20, 20};
  label.Corners[2] = {380, 20};
  label.Corners[3] = {380, 100};
  // A backdrop, a box and a text, so that both the quad and the text counters would move if
  // anything were drawn again.
  DrawList list = List({Box(0, 0, 400, 200, {1, 0.97f, 0.93f, 1}), Box(10, 10, 30, 30), label});
  ASSERT_TRUE(target.Render(list, 400, 200, {0, 0, 0, 1}).Ok());
  EXPECT_EQ(target.LastChange().What, FrameChange::Kind::Whole);
  // A copy, not a reference: it has to keep the counts of this moment while the renderer goes on
  // counting.
  RenderStats before = target.GetRenderer().Stats();
  for (int i = 0; i < 3; ++i) {
    // The copy has its own storage, so frames must be compared by their content and not by
    // address.
    DrawList same = list;  // collected afresh, equal
    ASSERT_TRUE(target.Render(same, 400, 200, {0, 0, 0, 1}).Ok());
    EXPECT_EQ(target.LastChange().What, FrameChange::Kind::None);
  }
  const RenderStats& after = target.GetRenderer().Stats();
  EXPECT_EQ(after.QuadsDrawn, before.QuadsDrawn);
  EXPECT_EQ(after.TextsDrawn, before.TextsDrawn);
  EXPECT_EQ(after.WholeDraws + after.PartialDraws, before.WholeDraws + before.PartialDraws);

  // Someone else drew on the target: its pixels are no longer this frame's.
  target.GetRenderer().Draw(List({}), {0, 0, 0, 1});
  // The list equals the last one rendered, so comparing lists alone would answer None and leave
  // the empty picture standing. The target has to notice that its renderer was used directly.
  ASSERT_TRUE(target.Render(list, 400, 200, {0, 0, 0, 1}).Ok());
  EXPECT_EQ(target.LastChange().What, FrameChange::Kind::Whole);
}

TEST_F(FrameDiffDrawTest, TheWindowNeitherDrawsNorPresentsAnUnchangedFrameUntilExposed) {
  // SDL picks its video driver when the subsystem starts, so this has to be set before
  // SDL_InitSubSystem. The dummy driver needs no display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Screen::Reset();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    // The inner block destroys the window before SDL_QuitSubSystem takes away the video subsystem
    // under it.
    auto w = SdlWindow::Create(&_text, true, false);
    ASSERT_TRUE(w.Ok()) << w.ErrorText();
    SdlWindow& window = *w.Value();
    DrawList list = List({Box(0, 0, 1100, 1624, {1, 1, 1, 1}), Box(50, 50, 100, 100)});
    EXPECT_TRUE(window.Present(list, {0, 0, 0, 1}));
    uint64_t drawn = window.GetRenderer().Stats().QuadsDrawn;
    // False means that nothing was drawn or presented; the quad count below confirms it for both
    // calls.
    EXPECT_FALSE(window.Present(list, {0, 0, 0, 1}));
    EXPECT_FALSE(window.Present(list, {0, 0, 0, 1}));
    EXPECT_EQ(window.GetRenderer().Stats().QuadsDrawn, drawn);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    // After an expose the window's contents may be lost, so the next Present has to draw although
    // the list is unchanged.
    window.Handle(e, nullptr);
    EXPECT_TRUE(window.Present(list, {0, 0, 0, 1})) << "an exposed window draws again";
    list.Commands.push_back(Box(300, 300, 10, 10));
    EXPECT_TRUE(window.Present(list, {0, 0, 0, 1})) << "a change draws";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  Screen::Reset();
}

// The gallery with its tween and GIF playing: every frame drawn in part equals the same frame
// drawn whole on a fresh target, and most frames are drawn in part.
TEST_F(FrameDiffDrawTest, PartialFramesOfThePlayingGalleryMatchWholeOnes) {
  Screen::Reset();
  // The same size as the buffers and the comparison target below; the two pictures can be compared
  // byte by byte only if they agree.
  Screen::SetResolution(1100, 1624);
  auto b = Backend::CreateHeadless();
  ASSERT_TRUE(b.Ok()) << b.ErrorText();
  auto clock = std::make_unique<VirtualClock>();
  // The engine takes ownership of the clock, and this plain pointer is kept to advance it. It is
  // valid only until `engine` is reset at the end.
  VirtualClock* time = clock.get();
  auto engine = std::make_unique<Engine>(std::move(clock));
  b.Value()->Install(*engine);
  ASSERT_NE(LoadSceneFileNow(buildpaths::TestDir() + "/ui/gallery/gallery.scene.json"), nullptr);
  SoftwareTarget whole(&_text);
  auto pixels = [](Renderer& r) {
    // Four bytes per pixel and 4,400 per row without padding, 7,145,600 bytes in all, so equal
    // indices in two buffers mean the same channel of the same pixel.
    std::vector<uint8_t> out(1100 * 1624 * 4);
    EXPECT_EQ(SDL_RenderReadPixels(r.Target(), nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), 1100 * 4),
              0);
    return out;
  };
  int partial = 0, compared = 0;
  for (int frame = 0; frame < 40; ++frame) {
    // Forty steps of 1/30 second play about 1.3 seconds of virtual time, the same on every
    // machine.
    time->Advance(1.0 / 30);
    engine->Frame();
    // The counter only tells how many partial draws there were, so it is read on both sides of the
    // call to learn whether this frame was one.
    uint64_t before = b.Value()->Offscreen().Stats().PartialDraws;
    ASSERT_TRUE(b.Value()->RenderOffscreen().Ok());
    if (b.Value()->Offscreen().Stats().PartialDraws > before) ++partial;
    ASSERT_TRUE(whole.Ensure(1100, 1624).Ok());
    // Goes straight to the renderer, past the comparison that Render makes, so this picture is
    // drawn in full each time. LastDrawList is the list RenderOffscreen has just used, so both
    // sides draw the same commands.
    whole.GetRenderer().Draw(b.Value()->LastDrawList(), {0, 0, 0, 1});
    std::vector<uint8_t> got = pixels(b.Value()->Offscreen()), want = pixels(whole.GetRenderer());
    size_t differing = 0;
    // Counts differing bytes with no tolerance: a seam one shade off at the edge of a redrawn
    // region fails the test.
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != want[i];
    ASSERT_EQ(differing, 0u) << "frame " << frame;
    ++compared;
  }
  EXPECT_EQ(compared, 40);
  // Without this the test would also pass if every frame were drawn whole and the pixel comparison
  // proved nothing about partial drawing.
  EXPECT_GT(partial, 20) << "the tween and the GIF change only their regions";
  // The engine goes before the backend installed on it, as in the shared fixture.
  engine.reset();
  b.Value().reset();
  Screen::Reset();
}

}  // namespace
}  // namespace lumi_test
