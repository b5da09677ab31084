// The animator: named states of scene data played at a settable rate, linear keys, looping and
// one-shot states, alpha through a CanvasGroup or a graphic's tint, rotation, and bad data.
#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

// Plays scene-style states on an animator and reads the results off the objects it moves. SetUp
// puts the animator on a root with A and B below it as track targets; A has a CanvasGroup and B
// only an Image, so both ways of carrying alpha are covered. Play() applies the state's values at
// time zero at once, and Advance() or whole frames then move its clock.
class AnimatorTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* canvas = MakeCanvas();
    root = MakeRect("Root", canvas);
    a = MakeRect("A", root);
    a->AddComponent<Image>();
    groupA = a->AddComponent<CanvasGroup>();
    b = MakeRect("B", root);
    imageB = b->AddComponent<Image>();
    animator = root->AddComponent<Animator>();
    animator->States = nlohmann::json::parse(R"([
      {"Name": "Fade", "Length": 2, "Loop": true, "Tracks": [
        {"Target": "A", "Property": "Alpha", "Keys": [[0, 0], [1, 1], [2, 0]]},
        {"Target": "B", "Property": "Alpha", "Keys": [[0.5, 1], [1.5, 0]]}]},
      {"Name": "Once", "Length": 1, "Loop": false, "Tracks": [
        {"Target": "A", "Property": "Rotation", "Keys": [[0, 0], [1, 90]]}]},
      {"Name": "Broken", "Length": 1, "Tracks": [
        {"Target": "Nobody", "Property": "Alpha", "Keys": [[0, 1]]},
        {"Target": "A", "Property": "Colour", "Keys": [[0, 1]]},
        {"Target": "A", "Property": "Alpha", "Keys": [[0]]},
        {"Target": "B", "Property": "Alpha", "Keys": [[0, 0.25]]}]}
    ])");
  }
  GameObject *root = nullptr, *a = nullptr, *b = nullptr;
  CanvasGroup* groupA = nullptr;
  Image* imageB = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, KeysAreLinearAndHoldBeforeTheFirstAndAfterTheLast) {
  ASSERT_TRUE(animator->Play("Fade"));
  EXPECT_FLOAT_EQ(groupA->Alpha, 0);
  EXPECT_FLOAT_EQ(imageB->Tint.a, 1);  // B has no group: its tint carries the alpha
  struct Step {
    double Seconds;
    float A, B;
  };
  // The clock reads 0.25, 0.75, 1.25, 1.75 and 2.25 s after the steps. B holds 1 before its first
  // key at 0.5 s, has lost a quarter by 0.75 s, and holds 0 after its last key at 1.5 s.
  const Step steps[] = {{0.25, 0.25f, 1},
                        {0.5, 0.75f, 0.75f},
                        {0.5, 0.75f, 0.25f},
                        {0.5, 0.25f, 0},
                        {0.5, 0.25f, 1}};  // the last wraps to 0.25 s
  double t = 0;
  for (const Step& s : steps) {
    animator->Advance(s.Seconds);
    t += s.Seconds;
    SCOPED_TRACE(t);
    EXPECT_NEAR(groupA->Alpha, s.A, 1e-4);
    EXPECT_NEAR(imageB->Tint.a, s.B, 1e-4);
  }
}

TEST_F(AnimatorTest, TheRateScalesTheClockOfEveryFrame) {
  ASSERT_TRUE(animator->Play("Fade"));
  animator->SetSpeed(0.1f);
  Frames(60);  // one second at a tenth of the rate
  EXPECT_NEAR(animator->StateTime(), 0.1, 1e-3);
  EXPECT_NEAR(groupA->Alpha, 0.1f, 1e-3);
  animator->SetSpeed(2);
  // Half a second at double rate adds 1 s to the 0.1 s already played: a new rate does not restart
  // the state.
  Frames(30);
  EXPECT_NEAR(animator->StateTime(), 1.1, 1e-3);
}

TEST_F(AnimatorTest, AOneShotStateStopsAtItsEnd) {
  ASSERT_TRUE(animator->Play("Once"));
  animator->Advance(0.5);
  EXPECT_NEAR(a->Rect.LocalRotation, 45, 1e-3);
  // 3.5 s in is past the one-second length, so the last key's 90 degrees stays.
  animator->Advance(3);
  EXPECT_NEAR(a->Rect.LocalRotation, 90, 1e-3);
  EXPECT_EQ(animator->CurrentState(), "Once");
}

TEST_F(AnimatorTest, PlayingAgainStartsOverAndUnknownStatesOrTracksAreRefused) {
  ASSERT_TRUE(animator->Play("Fade"));
  animator->Advance(1);
  EXPECT_FLOAT_EQ(groupA->Alpha, 1);
  ASSERT_TRUE(animator->Play("Fade"));
  EXPECT_FLOAT_EQ(groupA->Alpha, 0);
  // A refused Play() leaves the running state current.
  EXPECT_FALSE(animator->Play("Missing"));
  EXPECT_EQ(animator->CurrentState(), "Fade");
  // Only the good track of a state with bad ones plays.
  groupA->Alpha = 0.5f;
  // A's alpha track has a key with a time but no value, so the group keeps the 0.5 set above.
  ASSERT_TRUE(animator->Play("Broken"));
  EXPECT_FLOAT_EQ(groupA->Alpha, 0.5f);
  EXPECT_FLOAT_EQ(imageB->Tint.a, 0.25f);
}

TEST_F(AnimatorTest, ADefaultStatePlaysAtTheFirstFrame) {
  animator->DefaultState = "Once";
  Frames(1);
  EXPECT_EQ(animator->CurrentState(), "Once");
  // Above zero, so the frame that starts the state also advances it.
  EXPECT_GT(a->Rect.LocalRotation, 0);
}

}  // namespace
