// The personal center in the real app against the stand-in server: defaults and stored nickname
// and avatar (a stored index or toggle name that names no avatar is never used), the report
// (refused empty, sent once, cleared), the cancellation that asks again before anything is sent,
// logout and the store link of a desktop.
#include <gtest/gtest.h>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/PlatformUtility.h"
#include "app/pages/PersonalCenter/PersonalCenterView.h"
#include "engine/ui/Image.h"
#include "tests/support/PageFixture.h"

namespace {

// Drives the page inside the test process: Open saves a login, starts the app on the home page and
// enters through the tab bar, then the tests press controls and read texts, tips and stored
// preferences. Requests finish over later frames, so tests wait with RunUntil before reading what
// a reply changed. Server hits are compared with a count taken earlier in the same test, and
// ClearTips is called before a step whose tips are checked.
class PersonalCenterTest : public pagetest::PageFixture {
 protected:
  static constexpr const char* PAGE = "Canvas/PersonalCenter";
  std::string At(const std::string& rest) { return std::string(PAGE) + "/" + rest; }

  void Open() {
    SaveLogin(phone);
    StartApp("HomePage");
    ASSERT_TRUE(PressAndOpen("Canvas/HomePage/TabBar/PersonalCenter", "PersonalCenter"));
    Frames(2);
  }
  // Looked up again on each call, so no test holds a view pointer across a scene change.
  PersonalCenterView* View() { return Object(PAGE)->GetComponent<PersonalCenterView>(); }
  engine::SpriteRef Shown() {
    return Object(At("Profile/HeadImage"))->GetComponent<engine::Image>()->Sprite;
  }
  // Toggles are found by object name, and that name is the avatar's index: Head("2") belongs to
  // Heads[2].
  engine::Toggle* Head(const std::string& name) {
    return ToggleAt(At("ChangeHead/Panel/Heads/" + name));
  }
  bool UserExists() {
    for (const auto& u : server->Records("users"))
      if (u.value("phone", "") == phone) return true;
    return false;
  }

  std::string phone = "13755552001";
};

TEST_F(PersonalCenterTest, AFreshInstallShowsTheDefaultsAndTheVersion) {
  Open();
  EXPECT_EQ(TextOf(At("Profile/NameText")), "视觉训练");
  EXPECT_EQ(TextOf(At("ChangeHead/Panel/NameRow/ChangeName/Text")), "视觉训练");
  EXPECT_EQ(TextOf(At("VersionText")), "版本号：V" + UtilityTool::PlatformUtility::GetVersion());
  ASSERT_EQ(View()->Heads.size(), 4u);
  // With no avatar stored, the first one is the default.
  EXPECT_EQ(Shown(), View()->Heads[0]);
}

TEST_F(PersonalCenterTest, StoredAvatarsAreShownOnlyWhenTheyNameOne) {
  Open();
  // There are four avatars, so 0 to 3 are usable indices. 4 is one past the end and falls back to
  // avatar 0, as do -1 and 1000.
  struct Case {
    int stored;
    size_t shown;
  } cases[] = {{2, 2}, {3, 3}, {4, 0}, {-1, 0}, {1000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    LocalPrefs::SetInt("HomeUserHead", c.stored);
    LocalPrefs::SetString("HomeUserName", "小熊猫");
    // The preferences were changed behind the open page, so it has to read them again before the
    // checks.
    View()->InitData();
    EXPECT_EQ(Shown(), View()->Heads[c.shown]);
    EXPECT_EQ(TextOf(At("Profile/NameText")), "小熊猫");
    if (c.stored >= 0 && c.stored < 4) EXPECT_TRUE(Head(std::to_string(c.stored))->GetIsOn());
  }
}

TEST_F(PersonalCenterTest, SavingTakesTheChosenAvatarAndARandomNickname) {
  Open();
  Press(At("Profile/Edit"));
  ASSERT_TRUE(Active(At("ChangeHead")));
  engine::Random::Seed(3);
  std::string before = TextOf(At("ChangeHead/Panel/NameRow/ChangeName/Text"));
  // A draw may return the nickname already shown, so Random is pressed until the text changes, at
  // most 20 times.
  for (int i = 0; i < 20 && TextOf(At("ChangeHead/Panel/NameRow/ChangeName/Text")) == before; ++i)
    Press(At("ChangeHead/Panel/NameRow/Random"));
  std::string drawn = TextOf(At("ChangeHead/Panel/NameRow/ChangeName/Text"));
  EXPECT_NE(drawn, before);
  EXPECT_FALSE(drawn.empty());
  Head("2")->SetIsOn(true);
  ClearTips();
  Press(At("ChangeHead/Panel/Buttons/Save"));
  EXPECT_FALSE(Active(At("ChangeHead")));
  EXPECT_EQ(Tips(), std::vector<std::string>{"个人信息修改成功!"});
  EXPECT_EQ(LocalPrefs::GetInt("HomeUserHead"), 2);
  EXPECT_EQ(LocalPrefs::GetString("HomeUserName"), drawn);
  EXPECT_EQ(TextOf(At("Profile/NameText")), drawn);
  EXPECT_EQ(Shown(), View()->Heads[2]);
}

TEST_F(PersonalCenterTest, AToggleWhoseNameIsNoAvatarIndexIsNotStored) {
  Open();
  Press(At("Profile/Edit"));
  // The stored index is 1 before each save. Names such as x, 9 and -1 leave it at 1, while 3 names
  // the last avatar and replaces it.
  struct Case {
    const char* name;
    int kept;  // the stored index after the save
  } cases[] = {{"x", 1}, {"9", 1}, {"-1", 1}, {"01", 1}, {"3", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalPrefs::SetInt("HomeUserHead", 1);
    auto* toggle = Head("0");
    ASSERT_TRUE(toggle);
    // The save takes the index from the name of the chosen toggle, so renaming the object is
    // enough to feed it a bad one.
    toggle->Owner()->SetName(c.name);
    toggle->SetIsOn(true);
    Press(At("ChangeHead/Panel/Buttons/Save"));
    EXPECT_EQ(LocalPrefs::GetInt("HomeUserHead"), c.kept);
    // Saving closes the panel, so it is opened again for the next round. The toggle then gets its
    // old name back, because Head("0") must find it again.
    Press(At("Profile/Edit"));
    toggle->Owner()->SetName("0");
  }
}

TEST_F(PersonalCenterTest, TheReportIsRefusedEmptySentOnceAndCleared) {
  Open();
  Press(At("Menu/Report"));
  ASSERT_TRUE(Active(At("ReportPanel")));
  int hits = server->Hits("/app/submit_teacher_evaluation");
  ClearTips();
  Press(At("ReportPanel/Panel/Buttons/Submit"));
  EXPECT_EQ(Tips(), std::vector<std::string>{"检测举报留言为空！"});
  EXPECT_EQ(server->Hits("/app/submit_teacher_evaluation"), hits);

  // Two spaces are not empty text: this report is sent and accounts for the first of the two hits
  // expected at the end.
  Fill(At("ReportPanel/Panel/InputFieldCommend"), "  ");
  Press(At("ReportPanel/Panel/Buttons/Submit"));
  ASSERT_TRUE(RunUntil([&] { return server->Hits("/app/submit_teacher_evaluation") == hits + 1; }));
  // The server counts the request before the page has handled its reply, so the closing of the
  // panel is awaited separately.
  ASSERT_TRUE(RunUntil([&] { return !Active(At("ReportPanel")); })) << "blank text is a report";

  Press(At("Menu/Report"));
  Fill(At("ReportPanel/Panel/InputFieldCommend"), "视频里有广告\n请处理");
  ClearTips();
  Press(At("ReportPanel/Panel/Buttons/Submit"));
  ASSERT_TRUE(RunUntil([&] { return !Active(At("ReportPanel")); }));
  EXPECT_EQ(Tips(), std::vector<std::string>{"感谢您的举报留言\n欢迎您的监督和支持！"});
  auto sent = server->LastRequest("/app/submit_teacher_evaluation");
  ASSERT_TRUE(sent);
  // The body is compared as dumped text, so the order of the keys and the form of the numbers
  // count too: 0.0 must not arrive as 0.
  EXPECT_EQ(sent->body, nlohmann::ordered_json({{"type", "2"},
                                                {"teacherName", nullptr},
                                                {"nickName", nullptr},
                                                {"serviceQuality", 0.0},
                                                {"parentExperience", 0.0},
                                                {"babyLike", 0.0},
                                                {"evaluation", "视频里有广告\n请处理"},
                                                {"channel", "Zelvino"},
                                                {"phone", phone}})
                            .dump());
  EXPECT_EQ(Typed(At("ReportPanel/Panel/InputFieldCommend")), "") << "sent text stays";
  // Opened again and submitted at once: nothing goes out a second time.
  Press(At("Menu/Report"));
  Press(At("ReportPanel/Panel/Buttons/Submit"));
  Frames(5);
  // The two hits are the blank report and the written one. The last submit finds the cleared field
  // and is refused as empty.
  EXPECT_EQ(server->Hits("/app/submit_teacher_evaluation"), hits + 2);
}

TEST_F(PersonalCenterTest, CancellationNeedsConsentAndASecondAnswer) {
  Open();
  int hits = server->Hits("/app/user_write_off");
  Press(At("Menu/CancelAccount"));
  ASSERT_TRUE(Active(At("CancelPanel")));
  ClearTips();
  // Without the consent toggle, Confirm gives a tip and must not open the second popup.
  Press(At("CancelPanel/Panel/Buttons/Confirm"));
  EXPECT_EQ(Tips(), std::vector<std::string>{"请先同意注销协议！"});
  EXPECT_FALSE(Active(At("ConfirmCancel")));

  ToggleAt(At("CancelPanel/Panel/ToggleCancelAccount"))->SetIsOn(true);
  // A few frames give a wrongly sent request time to reach the server before the count is read.
  Frames(3);
  EXPECT_EQ(server->Hits("/app/user_write_off"), hits) << "a tap on the toggle sends nothing";
  Press(At("CancelPanel/Panel/Buttons/Confirm"));
  ASSERT_TRUE(Active(At("ConfirmCancel")));
  Press(At("ConfirmCancel/Panel/Buttons/Keep"));
  Frames(5);
  EXPECT_FALSE(Active(At("ConfirmCancel")));
  EXPECT_EQ(server->Hits("/app/user_write_off"), hits);
  EXPECT_TRUE(UserExists());

  // Keep closed just the second popup. The panel below is still open with its consent on, so
  // Confirm can be pressed again at once.
  Press(At("CancelPanel/Panel/Buttons/Confirm"));
  ClearTips();
  Press(At("ConfirmCancel/Panel/Buttons/Confirm"));
  // Waits for the login page first, because the count, the account and the login state are settled
  // only after the request has been answered.
  ASSERT_TRUE(RunUntil([&] { return OnScene("LoginRegister"); }));
  EXPECT_EQ(server->Hits("/app/user_write_off"), hits + 1);
  EXPECT_FALSE(UserExists());
  EXPECT_FALSE(GameStatic::IsLogin);
  EXPECT_FALSE(LocalPrefs::HasKey("MyUserAutomaticLogin"));
  // Checks the first tip alone, so further tips on the login page do not matter.
  EXPECT_EQ(Tips().front(), "您已注销账号成功！\n感谢您的信任与陪伴！");
}

TEST_F(PersonalCenterTest, TheCancellationAgreementOpensFromItsPanel) {
  Open();
  Press(At("Menu/CancelAccount"));
  Press(At("CancelPanel/Panel/AgreementLink"));
  ASSERT_TRUE(Active(At("AgreementPolicy")));
  // The popup has a title for each agreement, so the visible title shows which one was opened.
  EXPECT_TRUE(Active(At("AgreementPolicy/Panel/Titles/Logout")));
  EXPECT_FALSE(Active(At("AgreementPolicy/Panel/Titles/Privacy")));
  // The text is filled in some time after the popup opens, so an empty one is not yet a failure.
  ASSERT_TRUE(RunUntil([&] {
    return !TextOf(At("AgreementPolicy/Panel/Scroll/Content/ContentText")).empty();
  })) << "the agreement text never arrived";
  Press(At("AgreementPolicy/Panel/Buttons/Close"));
  EXPECT_FALSE(Active(At("AgreementPolicy")));
  EXPECT_TRUE(Active(At("CancelPanel"))) << "the cancellation panel stays under it";
}

TEST_F(PersonalCenterTest, LogoutSendsNothingAndKeepsNicknameAndAvatar) {
  Open();
  // Stored after the page has opened and read back after logout, which must leave it in place.
  LocalPrefs::SetString("HomeUserName", "小海豚");
  ClearTips();
  int writeOffs = server->Hits("/app/user_write_off");
  Press(At("Menu/QuitLogin"));
  ASSERT_TRUE(RunUntil([&] { return OnScene("LoginRegister"); }));
  EXPECT_EQ(Tips().front(), "您已退出登录！\n感谢您的信任与陪伴！");
  EXPECT_FALSE(GameStatic::IsLogin);
  EXPECT_EQ(server->Hits("/app/user_write_off"), writeOffs);
  EXPECT_TRUE(UserExists());
  EXPECT_EQ(LocalPrefs::GetString("HomeUserName"), "小海豚");
}

TEST_F(PersonalCenterTest, TheStoreLinkOpensTheSetWebPageOrTellsThereIsNone) {
  Open();
  // The list of opened addresses is shared, so it is emptied before the count below relies on it.
  UrlOpener::ClearOpened();
  HttpsConfig::StoreWebPage = "";
  ClearTips();
  Press(At("Menu/CheckUpdates"));
  EXPECT_EQ(Tips(), std::vector<std::string>{PersonalCenterView::NO_STORE_TIP});
  EXPECT_TRUE(UrlOpener::Opened().empty());
  HttpsConfig::StoreWebPage = "https://store.invalid/app/";
  Press(At("Menu/CheckUpdates"));
  ASSERT_EQ(UrlOpener::Opened().size(), 1u);
  // The store id is appended directly to the page address, so the slash between them has to come
  // from the setting.
  EXPECT_EQ(UrlOpener::Opened().back(), "https://store.invalid/app/" + HttpsConfig::AppStoreId);
}

}  // namespace
