// Tweens on the virtual clock: values over time, easings, delays, loops, callbacks, kills, dying
// targets, and unscaled time under a time scale of 0.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/reflect/SceneReader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Tween.h"
#include "engine/ui/TweenAnimation.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

// Starts tweens on a box under a canvas, steps the virtual clock in frames of 1/60 s and reads the
// box back, so a duration turns into a frame count: 0.5 s is 30 frames. The fixture runs the base
// SetUp before it builds the canvas and the box that the tests share. The easing curves are
// checked apart, by calling Evaluate with no scene. The last tests go through the TweenAnimation
// component, once loaded from scene JSON and started by Play, once built in code and started by
// activating its panel.
class TweenTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    box = MakeRect("Box", canvas, {0, 0}, {100, 100});
  }
  GameObject* canvas = nullptr;
  GameObject* box = nullptr;
};

TEST_F(TweenTest, MovesLinearlyOverItsDurationStartingNextFrame) {
  auto h = Tween::MoveAnchored(box, {600, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(1);  // made outside a frame, it runs from the first one
  EXPECT_NEAR(box->Rect.AnchoredPosition.x, 10, 0.01f);
  Frames(29);
  EXPECT_NEAR(box->Rect.AnchoredPosition.x, 300, 0.05f);
  EXPECT_TRUE(h.IsActive());
  // The 60th frame completes the second. The comparison is exact, so the tween has to end on the
  // target itself and not on a sum of steps close to it.
  Frames(30);
  EXPECT_EQ(box->Rect.AnchoredPosition.x, 600);
  EXPECT_FALSE(h.IsActive());
}

struct EaseCase {
  Ease ease;
  float at;
  float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

// The ends are compared exactly for every curve, also for those that leave the range 0 to 1 on the
// way.
TEST_P(EaseTest, Value) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(Evaluate(c.ease, c.at), c.expected, 1e-3f);
  EXPECT_EQ(Evaluate(c.ease, 0), 0);
  EXPECT_EQ(Evaluate(c.ease, 1), 1);
}

// An In curve and its Out twin mirror each other, so their values at 0.5 add up to 1: 0.234375 +
// 0.765625 for the bounce. The InOut quad and cubic are sampled off the middle, where the halves
// differ from a straight line: 2 * 0.25^2 = 0.125, and 1 - 0.5^3 / 2 = 0.9375.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
        EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
        EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{Ease::InOutCubic, 0.75f, 0.9375f}, EaseCase{Ease::InBack, 0.5f, -0.0877f},
        EaseCase{Ease::OutBack, 0.5f, 1.0877f}, EaseCase{Ease::InOutBack, 0.5f, 0.5f},
        EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
        EaseCase{Ease::InOutBounce, 0.5f, 0.5f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
        EaseCase{Ease::InElastic, 0.5f, -0.015625f}, EaseCase{Ease::InOutElastic, 0.5f, 0.5f}));

TEST_F(TweenTest, OvershootingEasesPassTheTargetOnTheWay) {
  float most = 0;
  Tween::Scale(box, 1.15f, 0.3f).SetEase(Ease::OutBack);
  box->Rect.LocalScale = {1, 1};
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    most = std::max(most, box->Rect.LocalScale.x);
  }
  // OutBack rises about a tenth of the distance past its end: 1 + 0.15 * 1.1 = 1.165. A bound of
  // 1.16 therefore proves the overshoot, while 20 frames outlast the 18 of the tween and let it
  // settle.
  EXPECT_GT(most, 1.16f);
  EXPECT_EQ(box->Rect.LocalScale.x, 1.15f);
}

TEST_F(TweenTest, DelayTakesTheStartValueWhenItEnds) {
  auto h = Tween::MoveAnchoredX(box, 100, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(10);
  box->Rect.AnchoredPosition.x = 50;  // moved meanwhile: the tween starts from here
  // Frame 30 ends the delay. Had the start been taken at creation, the later halfway value would
  // be 50 and not 50 + (100 - 50) / 2 = 75.
  Frames(20);
  EXPECT_NEAR(box->Rect.AnchoredPosition.x, 50, 0.5f);
  Frames(15);
  EXPECT_NEAR(box->Rect.AnchoredPosition.x, 75, 1.0f);
  Frames(20);
  EXPECT_EQ(box->Rect.AnchoredPosition.x, 100);
  (void)h;
}

TEST_F(TweenTest, YoyoLoopsComeBackAndCompleteOnce) {
  int done = 0;
  Tween::MoveAnchoredY(box, 100, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++done; });
  // A loop takes 30 frames: up to 100, half way back at frame 45, and home before frame 65. The
  // callback counts the whole run, not each loop.
  Frames(30);
  EXPECT_NEAR(box->Rect.AnchoredPosition.y, 100, 0.5f);
  Frames(15);
  EXPECT_NEAR(box->Rect.AnchoredPosition.y, 50, 0.5f);
  Frames(20);
  EXPECT_EQ(box->Rect.AnchoredPosition.y, 0);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, RestartLoopsForeverUntilKilled) {
  auto h = Tween::Rotate(box, 90, 0.25f).SetEase(Ease::Linear).SetLoops(-1);
  // A turn takes 15 frames, so 188 frames are 12 full turns and 8 frames, about 48 degrees. That
  // keeps the checks below clear of the jump from 90 back to 0.
  Frames(1 + 60 * 3 + 7);
  EXPECT_TRUE(h.IsActive());
  EXPECT_GT(box->Rect.LocalRotation, 0);
  EXPECT_LT(box->Rect.LocalRotation, 90);
  h.Kill();
  // Read after Kill, so the ten frames that follow show that nothing writes the angle any more.
  float at = box->Rect.LocalRotation;
  Frames(10);
  EXPECT_EQ(box->Rect.LocalRotation, at);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompletion) {
  int done = 0;
  Tween::Scale(box, 0.0f, 1).OnComplete([&] { ++done; });
  Tween::MoveAnchored(box, {10, 10}, 1).OnComplete([&] { ++done; });
  Frames(5);
  EXPECT_TRUE(Tween::IsTweening(box));
  // Kill returns how many tweens it ended. Without the second argument they stop where they are
  // and their callbacks do not run; with true, as below, the box jumps to the end value and the
  // callback runs at once.
  EXPECT_EQ(Tween::Kill(box), 2);
  EXPECT_FALSE(Tween::IsTweening(box));
  EXPECT_EQ(done, 0);
  Tween::Scale(box, 0.5f, 1).OnComplete([&] { ++done; });
  EXPECT_EQ(Tween::Kill(box, true), 1);
  EXPECT_EQ(box->Rect.LocalScale.x, 0.5f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DiesWithItsTarget) {
  int done = 0;
  auto h = Tween::MoveAnchored(box, {500, 0}, 1).OnComplete([&] { ++done; });
  Frames(5);
  Engine::Destroy(box);
  EXPECT_FALSE(h.IsActive());
  // 95 frames in all outlast the 60 of the tween, so a completion that was still pending would
  // have shown up in the count.
  Frames(90);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, FadesGraphicsAndGroups) {
  auto* img = box->AddComponent<Image>();
  auto* group = box->AddComponent<CanvasGroup>();
  Tween::Fade(img, 0.0f, 0.2f);
  Tween::Fade(group, 0.5f, 0.2f);
  Frames(20);
  EXPECT_EQ(img->Tint.a, 0);
  EXPECT_EQ(group->Alpha, 0.5f);
  // The image is made opaque again so that the group's alpha alone accounts for the result: 1 *
  // 0.5.
  img->Tint.a = 1;
  EXPECT_NEAR(img->EffectiveColor().a, 0.5f, 1e-6f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  GameObject* other = MakeRect("Other", canvas);
  Time::SetTimeScale(0);
  Tween::MoveAnchoredX(box, 100, 0.5f).SetUnscaledTime();
  Tween::MoveAnchoredX(other, 100, 0.5f);
  Frames(40);
  EXPECT_EQ(box->Rect.AnchoredPosition.x, 100);
  EXPECT_EQ(other->Rect.AnchoredPosition.x, 0);
  // The stopped tween was held, not dropped. At double speed its 0.5 s pass in 15 frames.
  Time::SetTimeScale(2);
  Frames(16);
  EXPECT_EQ(other->Rect.AnchoredPosition.x, 100);
}

TEST_F(TweenTest, WorldMoveLandsOnTheScreenPointUnderAnotherParent) {
  GameObject* slot = MakeRect("Slot", canvas, {300, -400}, {50, 50});
  // The parent's offset and doubled scale make the piece's own anchored position differ from the
  // screen point, so a move that mixed up the two spaces would miss.
  slot->Rect.LocalScale = {2, 2};
  GameObject* piece = MakeRect("Piece", slot, {0, 0}, {40, 40});
  Layout();
  Tween::Move(piece, {100, 100}, 0.3f);
  Frames(30);
  Layout();
  Vec2 at = piece->Rect.ScreenCenter();
  EXPECT_NEAR(at.x, 100, 0.01f);
  EXPECT_NEAR(at.y, 100, 0.01f);
  // Reparenting keeps the place on the screen.
  RectUtility::SetParentKeepScreenPosition(*piece, canvas);
  Layout();
  EXPECT_NEAR(piece->Rect.ScreenCenter().x, 100, 0.01f);
  EXPECT_NEAR(piece->Rect.ScreenCenter().y, 100, 0.01f);
}

TEST_F(TweenTest, CallbackMayStartTheNextTween) {
  // Right-answer bounce: 1 -> 1.15 -> 1 in 0.3 s.
  Tween::Scale(box, 1.15f, 0.15f).OnComplete([this] { Tween::Scale(box, 1.0f, 0.15f); });
  // Nine frames are 0.15 s. The exact 1.15 also shows that the tween started in the callback has
  // not moved the box within that same frame.
  Frames(9);
  EXPECT_EQ(box->Rect.LocalScale.x, 1.15f);
  Frames(11);
  EXPECT_EQ(box->Rect.LocalScale.x, 1.0f);
}

}  // namespace

namespace {

class TweenAnimationTest : public uitest::UiTest {};

TEST_F(TweenAnimationTest, SceneTweenPlaysFromItsStartEachTime) {
  nlohmann::json scene = nlohmann::json::parse(R"({
    "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Star", "components": [
        {"type": "TweenAnimation", "Kind": "Scale", "FromSet": true, "From": [0.9, 0.9],
         "To": [1, 1], "Duration": 0.2, "Ease": "Linear",
         "OnComplete": [{"target": "Canvas/Done", "handler": "SetActive", "arg": true}]}]},
      {"name": "Done", "active": false}]}]})");
  auto report = SceneReader::ReadJson(scene, "tween.scene.json", ".");
  ASSERT_TRUE(report.Errors.empty()) << report.Errors.front();
  // The built scene is handed over here, so the objects are looked up in the engine afterwards and
  // not through the report.
  E().LoadSceneNow(std::move(report.Built));
  GameObject* star = E().Find("Canvas/Star");
  auto* anim = star->GetComponent<TweenAnimation>();
  anim->Play();
  // Play writes the start value itself, before a frame has run. Six of the 12 frames later the
  // scale is half way, 0.95.
  EXPECT_EQ(star->Rect.LocalScale.x, 0.9f);
  Frames(6);
  EXPECT_NEAR(star->Rect.LocalScale.x, 0.95f, 1e-3f);
  anim->Play();  // again: back to the start
  EXPECT_EQ(star->Rect.LocalScale.x, 0.9f);
  Frames(12);
  EXPECT_EQ(star->Rect.LocalScale.x, 1.0f);
  EXPECT_TRUE(E().Find("Canvas/Done")->ActiveSelf());
}

}  // namespace

namespace {

class PanelOpenTest : public uitest::UiTest {};

TEST_F(PanelOpenTest, PanelScalesAndFadesInAtEachOpening) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {900, 660});
  // Inactive before the components are added, so they are first enabled in the loop below, when
  // their fields are set.
  panel->SetActive(false);
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* grow = panel->AddComponent<TweenAnimation>();
  grow->Kind = TweenKind::Scale;
  grow->FromSet = true;
  grow->From = {0.9f, 0.9f};
  grow->To = {1, 1};
  grow->Duration = 0.2f;
  grow->PlayOnEnable = true;
  auto* fade = panel->AddComponent<TweenAnimation>();
  fade->Kind = TweenKind::Fade;
  fade->FromSet = true;
  fade->From = {0, 0};
  // A fade reads its alpha from x: the group ends at 1 although y stays 0.
  fade->To = {1, 0};
  fade->Duration = 0.2f;
  fade->PlayOnEnable = true;
  // The second pass finds scale and alpha at 1 from the first, so the start values read right
  // after activation prove that enabling plays the tween anew.
  for (int open = 0; open < 2; ++open) {
    panel->SetActive(true);
    EXPECT_EQ(panel->Rect.LocalScale.x, 0.9f);
    EXPECT_EQ(group->Alpha, 0);
    Frames(6);
    EXPECT_GT(group->Alpha, 0.3f);
    EXPECT_LT(group->Alpha, 1);
    Frames(7);
    EXPECT_EQ(panel->Rect.LocalScale.x, 1);
    EXPECT_EQ(group->Alpha, 1);
    panel->SetActive(false);
  }
}

}  // namespace
