// The verification-code countdown on the virtual clock, and sprites over whole textures.
#include <gtest/gtest.h>

#include "app/framework/tools/UIUtility.h"
#include "engine/core/Time.h"
#include "engine/media/Texture.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "tests/app/framework/tools/ToolsTestSupport.h"

namespace {
using U = UtilityTool::UIUtility;

// Runs the verification-code countdown on the engine's virtual time and checks the sprite and
// dropdown helpers. This bare component only serves to own the countdown coroutine, as a screen's
// controller would. The fixture builds owner, button and label; tests start the coroutine on the
// owner and move time forward with Advance, so no test waits for real seconds.
class Controller : public engine::Component {};

class CodeCountdownTest : public tools_test::AppToolsFixture {
 protected:
  void SetUp() override {
    owner = engine.CreateObject("LoginRegistCtr")->AddComponent<Controller>();
    button = engine.CreateObject("BtnCode")->AddComponent<engine::Button>();
    // The label sits on the button's own object, so destroying that object removes both at once.
    label = button->Owner()->AddComponent<engine::Text>();
    // The text is set before a countdown starts, because the countdown must put it back at the
    // end.
    label->SetText("获取验证码");
    Step();
  }
  // The time scale is global. TearDown also runs after a failed ASSERT, so a test that stops while
  // paused cannot freeze the next one.
  void TearDown() override { engine::Time::SetTimeScale(1); }
  Controller* owner = nullptr;
  engine::Button* button = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(CodeCountdownTest, CountsDownOneSecondAtATimeThenFreesTheButton) {
  owner->StartCoroutine(U::CodeCountdown(button, label));
  EXPECT_FALSE(button->Interactable);
  // The first number shows without any Advance: the coroutine runs up to its first wait as soon as
  // it is started.
  EXPECT_EQ(label->GetText(), "60");
  Advance(0.5);
  EXPECT_EQ(label->GetText(), "60");
  // Time is now 1.1 s. The extra tenth keeps later checks away from the exact second: 1 shows at
  // 59.1 s and the button is freed at 60.1 s.
  Advance(0.6);
  EXPECT_EQ(label->GetText(), "59");
  for (int shown = 58; shown >= 1; --shown) {
    Advance(1);
    ASSERT_EQ(label->GetText(), std::to_string(shown));
    ASSERT_FALSE(button->Interactable) << shown;
  }
  Advance(1);
  EXPECT_TRUE(button->Interactable);
  EXPECT_EQ(label->GetText(), "获取验证码");
}

TEST_F(CodeCountdownTest, HoldsItsNumberWhileTimeIsPaused) {
  owner->StartCoroutine(U::CodeCountdown(button, label));
  Advance(3.05);
  ASSERT_EQ(label->GetText(), "57");
  engine::Time::SetTimeScale(0);
  // Ten seconds pass with scale 0 and none count; after resuming, one more second takes 57 to 56.
  Advance(10);
  EXPECT_EQ(label->GetText(), "57");
  EXPECT_FALSE(button->Interactable);
  engine::Time::SetTimeScale(1);
  Advance(1);
  EXPECT_EQ(label->GetText(), "56");
}

TEST_F(CodeCountdownTest, StopsWithItsControllerAndSurvivesADestroyedLabel) {
  owner->StartCoroutine(U::CodeCountdown(button, label));
  Advance(2.05);
  // The owner lives on, so the coroutine is still resumed and has to notice for itself that its
  // targets are gone.
  engine::Engine::Destroy(label->Owner());
  Advance(2);  // the label and button are gone; the countdown must not touch them
  auto* other = engine.CreateObject("Other")->AddComponent<Controller>();
  auto* b2 = engine.CreateObject("B2")->AddComponent<engine::Button>();
  auto* t2 = b2->Owner()->AddComponent<engine::Text>();
  other->StartCoroutine(U::CodeCountdown(b2, t2));
  Advance(1.05);
  // The opposite case: the controller goes while button and label stay. A countdown still running
  // would show 56 after the next three seconds.
  engine::Engine::Destroy(other->Owner());
  Advance(3);
  EXPECT_EQ(t2->GetText(), "59") << "the countdown ended with its controller";
}

TEST(UIUtility, TextureToSpriteCoversTheWholeTextureAroundItsCentre) {
  // Width and height differ, so swapping them in the region would show.
  engine::Texture* tex = engine::Texture::Create(64, 32, "cover");
  auto sprite = U::TextureToSprite(tex);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->Tex.Get(), tex);
  EXPECT_EQ(sprite->Region.x, 0);
  EXPECT_EQ(sprite->Region.y, 0);
  EXPECT_EQ(sprite->Region.width, 64);
  EXPECT_EQ(sprite->Region.height, 32);
  EXPECT_EQ(sprite->Pivot.x, 0.5f);
  EXPECT_EQ(sprite->Pivot.y, 0.5f);
  engine::Texture::Destroy(tex);
  EXPECT_FALSE(sprite->Tex) << "the sprite holds its texture weakly";
}

class SetDropdownTest : public tools_test::AppToolsFixture {};

TEST_F(SetDropdownTest, ReplacesEveryOptionInListOrder) {
  auto* dropdown = engine.CreateObject("Year")->AddComponent<engine::Dropdown>();
  auto* caption = engine.CreateObject("Caption")->AddComponent<engine::Text>();
  dropdown->CaptionText = caption;
  dropdown->Options = {"old1", "old2", "old3"};
  // The old choice is index 2, which the new list of two does not have; the value must go to 0 and
  // the caption follow.
  dropdown->SetValueWithoutNotify(2);
  U::SetDropdown(dropdown, {"2023", "2024"});
  EXPECT_EQ(dropdown->Options, (std::vector<std::string>{"2023", "2024"}));
  EXPECT_EQ(dropdown->GetValue(), 0);
  EXPECT_EQ(caption->GetText(), "2023");
  U::SetDropdown(dropdown, {});
  EXPECT_TRUE(dropdown->Options.empty());
}

}  // namespace
