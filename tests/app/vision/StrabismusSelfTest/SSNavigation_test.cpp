// The strabismus test inside the running app against the stand-in server: the eye-care hub opens
// it, its result button moves on to the strabismus page, the answers survive the switches, and
// its back button returns to the hub.
#include <gtest/gtest.h>

#include "app/vision/StrabismusSelfTest/SSData.h"
#include "app/vision/StrabismusSelfTest/SSGameManager.h"
#include "engine/ui/Button.h"
#include "tests/support/PageFixture.h"

namespace {

class SSNavigationTest : public pagetest::PageFixture {
 protected:
  void TearDown() override {
    SSData::Clear();
    pagetest::PageFixture::TearDown();
  }
};

TEST_F(SSNavigationTest, FromTheHubToTheResultPageAndBack) {
  SSData::Clear();
  SaveLogin("13655552001");
  StartApp("HomePage");
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/EyeCare", "EyeCare"));
  ASSERT_TRUE(PressAndOpen("Canvas/Entries/StrabismusSelfTest", "StrabismusSelfTest"));
  EXPECT_TRUE(Active("Canvas/PanelDirectionMain"));
  SSData::EyeRightTime = 2;
  SSData::EyeRightNumber = 12;
  auto* mgr = Object("Canvas")->GetComponent<SSGameManager>();
  ASSERT_TRUE(mgr);
  mgr->ButtonLevelTest();
  Step();
  ASSERT_TRUE(Active("Canvas/PanelLevelResult"));
  Object("Canvas/PanelLevelResult/Next")->GetComponent<engine::Button>()->Press();
  // The record is written as the switch starts (the scene goes once the package is there).
  EXPECT_NE(mgr->LastResultJson.find(R"("RightEyeDegree":"微小-")"), std::string::npos);
  ASSERT_TRUE(RunUntil([&] { return OnScene("Strabismus"); }, 60));
  // The answers outlive the switches (the global reset leaves them alone).
  AssetPackageRequest::Instance->UpdatePackage("StrabismusSelfTest");
  ASSERT_TRUE(RunUntil([&] { return OnScene("StrabismusSelfTest"); }, 60));
  EXPECT_EQ(SSData::EyeRightTime, 2);
  EXPECT_EQ(SSData::EyeRightNumber, 12);
  ASSERT_TRUE(PressAndOpen("Canvas/Back", "EyeCare"));
}

}  // namespace
