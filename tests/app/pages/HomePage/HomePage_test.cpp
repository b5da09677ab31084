// The home page against the stand-in server: the home data fill the shared model and the
// customer-service link (only a usable link replaces it), the contact picture loads also when its
// panel was shown before the data came, every entry opens its scene, and links leave through the
// app's checked opener.
#include <gtest/gtest.h>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/OnClickLogManager.h"
#include "app/framework/model/common/LoadTextureUrl.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/Singleton.h"
#include "app/pages/HomePage/HomeContactImg.h"
#include "app/pages/HomePage/HomePageMgr.h"
#include "app/pages/HomePage/HomePageView.h"
#include "tests/support/PageFixture.h"

namespace {

constexpr const char* kKept = "https://service.example.org/contact";

// Replies with and without a usable link: the link that is kept afterwards.
TEST(HomePageDataTest, OnlyAnAbsoluteHttpLinkReplacesTheServiceUrl) {
  struct Case {
    const char* Link;
    const char* Expected;
  } cases[] = {
      {"", kKept},
      {"/service/contact", kKept},
      {"service.example.org/contact", kKept},
      {"javascript:alert(1)", kKept},
      {"file:///etc/passwd", kKept},
      {"market://details?id=com.example.app", kKept},
      {"https://", kKept},
      {"http:///path", kKept},
      {"https://kefu.example.com/a b", kKept},
      {"http://127.0.0.1:8080/service/contact", "http://127.0.0.1:8080/service/contact"},
      {"https://kefu.example.com/chat?id=7", "https://kefu.example.com/chat?id=7"},
  };
  for (const auto& c : cases) {
    SingletonResets::ResetAllForTests();
    HttpsConfig::ServiceUrl = kKept;
    nlohmann::json reply = {{"code", 0},
                            {"msg", "ok"},
                            {"data",
                             {{"visionLabels", true},
                              {"customerLinkCode", "http://127.0.0.1:1/p.png"},
                              {"customerLink", c.Link}}}};
    EXPECT_TRUE(HomePageMgr::GetInstance().InitUserHomePage(reply.dump())) << c.Link;
    EXPECT_EQ(HttpsConfig::ServiceUrl, c.Expected) << c.Link;
    ASSERT_TRUE(HomePageMgr::GetInstance().HomePageResult());
    EXPECT_TRUE(HomePageMgr::GetInstance().HomePageResult()->visionLabels);
  }
  // A null link and a reply without data change nothing.
  HttpsConfig::ServiceUrl = kKept;
  EXPECT_TRUE(HomePageMgr::GetInstance().InitUserHomePage(
      R"({"code":0,"data":{"visionLabels":false,"customerLink":null}})"));
  EXPECT_EQ(HttpsConfig::ServiceUrl, kKept);
  EXPECT_FALSE(HomePageMgr::GetInstance().HomePageResult()->visionLabels);
  EXPECT_FALSE(HomePageMgr::GetInstance().InitUserHomePage(R"({"code":0,"data":null})"));
  EXPECT_FALSE(
      HomePageMgr::GetInstance().InitUserHomePage(R"({"code":0,"data":{"visionLabels":"x"}})"));
  EXPECT_FALSE(HomePageMgr::GetInstance().HomePageResult()->visionLabels) << "the last reply stays";
}

class HomePageTest : public pagetest::PageFixture {
 protected:
  static constexpr const char* PAGE = "Canvas/HomePage";
  static constexpr const char* CONTACT = "Canvas/HomePage/ContactPanel";
  void Start(const std::string& phone) {
    SaveLogin(phone);
    StartApp("HomePage");
  }
};

TEST_F(HomePageTest, TheHomeDataFillTheModelAndTheServiceLink) {
  int before = server->Hits("/app/user_home_page");
  Start("13655550001");
  ASSERT_TRUE(RunUntil([&] { return HomePageMgr::GetInstance().HomePageResult().has_value(); }));
  EXPECT_EQ(server->Hits("/app/user_home_page"), before + 1);
  const auto& result = *HomePageMgr::GetInstance().HomePageResult();
  EXPECT_FALSE(result.visionLabels);
  EXPECT_EQ(HttpsConfig::ServiceUrl, server->BaseUrl() + "/service/contact");
  EXPECT_EQ(Str(result.customerLinkCode),
            server->BaseUrl() + "/QelShuXue/Picture/HomePage/customer_service.png");

  // The link leaves through the checked opener.
  UrlOpener::ClearOpened();
  Press(std::string(PAGE) + "/Entries/TouchTeacher");
  ASSERT_TRUE(Active(CONTACT));
  Press(std::string(CONTACT) + "/Panel/Buttons/Open");
  ASSERT_FALSE(UrlOpener::Opened().empty());
  EXPECT_EQ(UrlOpener::Opened().back(), HttpsConfig::ServiceUrl);

  // Opened again, the page asks again.
  Press(std::string(PAGE) + "/TabBar/Home");
  ASSERT_TRUE(RunUntil([&] { return server->Hits("/app/user_home_page") == before + 2; }));
}

TEST_F(HomePageTest, AContactPictureShownBeforeTheDataLoadsWhenTheyArrive) {
  // Logged out the page asks for no data, so the panel opens with none; the data then arrive as a
  // reply's do, through the model and the view. (A slow reply would not show this: the headless
  // driver holds its clock until a reply has arrived.)
  LocalPrefs::SetInt("MyUserStatement", 1);
  StartApp("LoginRegister");
  AssetPackageRequest::Instance->UpdatePackage("HomePage");
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }, 60));
  ASSERT_FALSE(HomePageMgr::GetInstance().HomePageResult());
  Press(std::string(PAGE) + "/Entries/TouchTeacher");
  ASSERT_TRUE(Active(CONTACT));
  auto* img = Object(std::string(CONTACT) + "/Panel/Picture")->GetComponent<HomeContactImg>();
  ASSERT_TRUE(img);
  Step();
  EXPECT_FALSE(img->Asked()) << "no data yet: nothing to load";
  nlohmann::json reply = {
      {"code", 0},
      {"data",
       {{"visionLabels", true},
        {"customerLinkCode",
         server->BaseUrl() + "/QelShuXue/Picture/HomePage/customer_service.png"},
        {"customerLink", ""}}}};
  ASSERT_TRUE(HomePageMgr::GetInstance().InitUserHomePage(reply.dump()));
  auto* view = Object(PAGE)->GetComponent<HomePageView>();
  ASSERT_TRUE(view);
  view->InitData();
  Step();
  EXPECT_TRUE(img->Asked());
  auto* loader = Object(std::string(CONTACT) + "/Panel/Picture")->GetComponent<LoadTextureUrl>();
  EXPECT_EQ(Str(loader->ImgUrl()),
            Str(HomePageMgr::GetInstance().HomePageResult()->customerLinkCode));
  PressBack();
  EXPECT_FALSE(Active(CONTACT)) << "the panel is on the popup stack";
}

TEST_F(HomePageTest, NotLoggedInTheHomePageAsksForNothing) {
  int before = server->Hits("/app/user_home_page");
  LocalPrefs::SetInt("MyUserStatement", 1);
  StartApp("LoginRegister");
  AssetPackageRequest::Instance->UpdatePackage("HomePage");
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }, 60));
  Advance(1);
  EXPECT_EQ(server->Hits("/app/user_home_page"), before);
  EXPECT_FALSE(HomePageMgr::GetInstance().HomePageResult());
}

TEST_F(HomePageTest, EveryEntryOpensItsScene) {
  Start("13655550003");
  struct Case {
    const char* Button;
    const char* Scene;
  } cases[] = {
      {"Entries/EyeCare", "EyeCare"},
      {"Entries/LearnLearn", "LearnLearn"},
      {"Entries/PracticePractice", "PracticePractice"},
      {"Entries/LookLook", "LookLook"},
      {"Entries/Specialteam", "Specialteam"},
      {"TabBar/PersonalCenter", "PersonalCenter"},
      {"TabBar/Home", "HomePage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Button);
    EXPECT_TRUE(PressAndOpen(std::string(PAGE) + "/" + c.Button, c.Scene));
    if (std::string(c.Scene) != "HomePage") {
      AssetPackageRequest::Instance->UpdatePackage("HomePage");
      ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }, 60));
    }
  }
}

// A tap on a marked entry (through the real pointer path, as the click log's touch hook sees it)
// records its Chinese name and the button's object name.
TEST_F(HomePageTest, TapsOnTheEntriesAreCountedForTheClickLog) {
  Start("13655550004");
  // The home data request shows the waiting overlay; taps reach the page once it has gone.
  ASSERT_TRUE(RunUntil([&] { return HomePageMgr::GetInstance().HomePageResult().has_value(); }));
  Frames(2);
  auto& logs = OnClickLogManager::GetInstance();
  size_t before = logs.LogData().size();
  ASSERT_TRUE(Tap(std::string(PAGE) + "/Entries/EyeCare"));
  Frames(2);
  ASSERT_EQ(logs.LogData().size(), before + 1);
  EXPECT_EQ(logs.LogData().back().chinaName, "护眼中心");
  EXPECT_EQ(logs.LogData().back().buttonName, "EyeCare");
}

}  // namespace
