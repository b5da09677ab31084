// The specialist-team page against the stand-in server: the daily lead form (offered eight seconds
// after the page opens, switched off for a day, sent once a device), and the page's entries.
#include <gtest/gtest.h>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/pages/Specialteam/QelFromSubmitInfo.h"
#include "app/pages/Specialteam/SpecialteamButtons.h"
#include "engine/core/LocalTime.h"
#include "tests/support/PageFixture.h"

namespace {

constexpr const char* FORM = "Canvas/LeadForm";
constexpr const char* PHONE = "Canvas/LeadForm/Panel/Phone";
constexpr const char* WX = "Canvas/LeadForm/Panel/Wx";
constexpr const char* AGE = "Canvas/LeadForm/Panel/Age";
constexpr const char* NOT_TODAY = "Canvas/LeadForm/Panel/NotToday";
constexpr const char* CONFIRM = "Canvas/LeadForm/Panel/Buttons/Confirm";
constexpr const char* LEADS = "/app/fromSubmitInfo";

class SpecialteamTest : public pagetest::PageFixture {
 protected:
  void TearDown() override {
    engine::LocalTime::Follow();
    pagetest::PageFixture::TearDown();
  }
  void OpenPage(const std::string& phone) {
    if (!phone.empty()) SaveLogin(phone);
    StartApp(phone.empty() ? "LoginRegister" : "HomePage");
    if (phone.empty()) {
      AssetPackageRequest::Instance->UpdatePackage("Specialteam");
      ASSERT_TRUE(RunUntil([&] { return OnScene("Specialteam"); }, 60));
    } else {
      ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/Specialteam", "Specialteam"));
    }
  }
  // Runs the page long enough for the offer and says whether the form is open.
  bool Offered() {
    Advance(QelFromSubmitInfo::OFFER_DELAY_SECONDS + 0.5);
    return Active(FORM);
  }
};

TEST(LeadFormDayKeys, TheKeyIsTheLocalDateAsEightDigits) {
  struct Row {
    engine::DateTime day;
    const char* key;
  } rows[] = {
      {{2026, 12, 26}, "qel20261226"},
      {{2027, 1, 1}, "qel20270101"},
      {{2024, 2, 29}, "qel20240229"},
  };
  for (const auto& r : rows) EXPECT_EQ(QelFromSubmitInfo::DayKey(r.day), r.key);
}

TEST_F(SpecialteamTest, TheOfferFollowsTheDayAcrossDays) {
  // One device across five fixed days: switched off on the 1st, offered again on the 2nd.
  ASSERT_TRUE(engine::LocalTime::Fix("2026-03-01 09:00"));
  OpenPage("13655552001");
  EXPECT_FALSE(Active(FORM));
  Advance(QelFromSubmitInfo::OFFER_DELAY_SECONDS - 1);
  EXPECT_FALSE(Active(FORM)) << "opened before eight seconds";
  Advance(1.5);
  ASSERT_TRUE(Active(FORM));
  ToggleAt(NOT_TODAY)->SetIsOn(true);
  EXPECT_EQ(LocalPrefs::GetInt("qel20260301", -1), 1);
  Press("Canvas/LeadForm/Panel/Buttons/Close");
  ASSERT_FALSE(Active(FORM));

  // The same day: not offered.
  ASSERT_TRUE(PressAndOpen("Canvas/Back", "HomePage"));
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/Specialteam", "Specialteam"));
  EXPECT_FALSE(Offered());

  // Switched on again the same day (the toggle off): 0, offered at the next opening.
  LocalPrefs::SetInt("qel20260301", 0);
  ASSERT_TRUE(PressAndOpen("Canvas/Back", "HomePage"));
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/Specialteam", "Specialteam"));
  ASSERT_TRUE(Offered());
  ToggleAt(NOT_TODAY)->SetIsOn(true);
  ToggleAt(NOT_TODAY)->SetIsOn(false);
  EXPECT_EQ(LocalPrefs::GetInt("qel20260301", -1), 0);
  ToggleAt(NOT_TODAY)->SetIsOn(true);

  // Next day: yesterday's key goes, older date keys too; other keys of the prefix stay.
  LocalPrefs::SetInt("qel20260215", 1);
  LocalPrefs::SetInt("qel20270101", 1);  // a later date (a clock set back) is not touched
  LocalPrefs::SetInt("qelNotADate", 1);
  ASSERT_TRUE(engine::LocalTime::Fix("2026-03-02 09:00"));
  ASSERT_TRUE(PressAndOpen("Canvas/Back", "HomePage"));
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/Specialteam", "Specialteam"));
  EXPECT_FALSE(LocalPrefs::HasKey("qel20260301"));
  EXPECT_FALSE(LocalPrefs::HasKey("qel20260215"));
  EXPECT_TRUE(LocalPrefs::HasKey("qel20270101"));
  EXPECT_TRUE(LocalPrefs::HasKey("qelNotADate"));
  EXPECT_TRUE(Offered()) << "a new day asks again";
}

TEST_F(SpecialteamTest, ALoggedOutUserIsNeverOffered) {
  OpenPage("");
  EXPECT_FALSE(GameStatic::IsLogin);
  EXPECT_FALSE(Offered());
}

TEST_F(SpecialteamTest, LeavingDuringTheWaitOffersNothingThere) {
  OpenPage("13655552002");
  Advance(4);
  ASSERT_TRUE(PressAndOpen("Canvas/Back", "HomePage"));
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/Specialteam", "Specialteam"));
  // Eight seconds after the first opening: the old page's wait is gone with it.
  Advance(5);
  EXPECT_FALSE(Active(FORM));
  Advance(4);
  EXPECT_TRUE(Active(FORM)) << "the page that is open offers after its own eight seconds";
  EXPECT_EQ(stack->Objects().size(), 1u);
}

TEST_F(SpecialteamTest, TheFormNeedsAPhoneIsSentOnceAndNeverOfferedAgain) {
  const std::string phone = "13655552003";
  OpenPage(phone);
  ASSERT_TRUE(Offered());
  int before = server->Hits(LEADS);
  ClearTips();
  Fill(WX, "lumi_wx");
  Press(CONFIRM);
  Advance(0.5);
  EXPECT_EQ(Tips(), std::vector<std::string>{QelFromSubmitInfo::NO_PHONE_TIP});
  EXPECT_EQ(server->Hits(LEADS), before);

  // A refused post keeps the form open and records nothing.
  Fill(PHONE, "13900001111");
  ASSERT_TRUE(server->SetFault(LEADS, "code", 500, 1));
  Press(CONFIRM);
  ASSERT_TRUE(RunUntil([&] { return server->Hits(LEADS) == before + 1; }));
  Advance(0.5);
  EXPECT_TRUE(Active(FORM));
  EXPECT_FALSE(LocalPrefs::HasKey(QelFromSubmitInfo::SENT_KEY));

  // Age empty is fine; the body holds the account's phone and the source.
  Press(CONFIRM);
  ASSERT_TRUE(RunUntil([&] { return !Active(FORM); }));
  EXPECT_EQ(LocalPrefs::GetInt(QelFromSubmitInfo::SENT_KEY, 0), 1);
  auto sent = server->LastRequest(LEADS);
  ASSERT_TRUE(sent);
  EXPECT_EQ(nlohmann::json::parse(sent->body),
            (nlohmann::json{{"registerPhone", phone},
                            {"phone", "13900001111"},
                            {"wx", "lumi_wx"},
                            {"age", ""},
                            {"source", "Zelvino"}}));
  auto leads = server->Records("leads");
  ASSERT_FALSE(leads.empty());
  EXPECT_EQ(leads.back()["phone"], "13900001111");

  // Sent from this device: no offer, not on another day, not for another account.
  ASSERT_TRUE(PressAndOpen("Canvas/Back", "HomePage"));
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/Specialteam", "Specialteam"));
  EXPECT_FALSE(Offered());
  SaveLogin("13655552004");
  StartApp("HomePage");
  ASSERT_TRUE(PressAndOpen("Canvas/HomePage/Entries/Specialteam", "Specialteam"));
  EXPECT_FALSE(Offered());
}

TEST_F(SpecialteamTest, EveryEntryOpensWhatItNames) {
  OpenPage("13655552005");
  struct Case {
    const char* Card;
    const char* Scene;
    const char* Url;  // web pages
    bool Portrait;
  } cases[] = {
      {"ClassicCase", "ClassicCase", nullptr, false},
      {"VisualDevelopment", "VisualDevelopment", nullptr, false},
      {"Hyperopia", "QuantitativeHyperopia", nullptr, false},
      {"DataDashboard", "Webvora", "https://lumi.invalid/team/dashboard.html", false},
      {"AiWeb", "Webvora", "https://lumi.invalid/team/ai.html", true},
      {"Brand", "Webvora", "https://lumi.invalid/team/brand.html", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Card);
    LocalPrefs::DeleteKey("BackScene");
    GameStatic::IsPortrait = !c.Portrait;
    ASSERT_TRUE(PressAndOpen(std::string("Canvas/Specialteam/Entries/") + c.Card, c.Scene));
    if (c.Url) {
      EXPECT_EQ(Str(GameStatic::WebViewUrl), c.Url);
      EXPECT_EQ(GameStatic::IsPortrait, c.Portrait);
      EXPECT_EQ(LocalPrefs::GetString("BackScene", ""), "Specialteam");
      GameStatic::IsPortrait = true;
    }
    AssetPackageRequest::Instance->UpdatePackage("Specialteam");
    ASSERT_TRUE(RunUntil([&] { return OnScene("Specialteam"); }, 60));
  }
  // The companion apps' store listings open as the store's web page on this desktop, which has
  // no store app; without that page set, a tip says where to get them instead of a silent tap.
  const std::string storePage = "https://store.invalid/app/";
  struct Link {
    const char* Card;
    std::string StorePage;
    std::string Url;  // empty: nothing opens, the tip shows
  } links[] = {
      {"CompanionAppA", storePage, storePage + HttpsConfig::CompanionAppA},
      {"CompanionAppB", storePage, storePage + HttpsConfig::CompanionAppB},
      {"CompanionAppA", "", ""},
      {"CompanionAppB", "", ""},
      {"TouchTeacher", "", HttpsConfig::ServiceUrl},
  };
  for (const auto& l : links) {
    SCOPED_TRACE(std::string(l.Card) + " " + l.StorePage);
    HttpsConfig::StoreWebPage = l.StorePage;
    UrlOpener::ClearOpened();
    ClearTips();
    Press(std::string("Canvas/Specialteam/Entries/") + l.Card);
    if (l.Url.empty()) {
      EXPECT_TRUE(UrlOpener::Opened().empty());
      EXPECT_EQ(Tips(), std::vector<std::string>{SpecialteamButtons::NO_STORE_TIP});
      continue;
    }
    ASSERT_EQ(UrlOpener::Opened().size(), 1u);
    EXPECT_EQ(UrlOpener::Opened().back(), l.Url);
    EXPECT_TRUE(Tips().empty());
  }
  HttpsConfig::StoreWebPage = "";
  EXPECT_TRUE(PressAndOpen("Canvas/Back", "HomePage"));
}

}  // namespace
