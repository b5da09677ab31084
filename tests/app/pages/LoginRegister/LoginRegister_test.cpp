// The login page in the running app against the stand-in server: the privacy statement, the
// input checks of get-code and login (and of the password panel), the code login that registers,
// the password login and its failure, and the password panel that fills the page.
#include <gtest/gtest.h>

#include "app/framework/config/GameStatic.h"
#include "app/framework/platform/AnalyticsSdk.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/pages/LoginRegister/LoginRegistCtr.h"
#include "app/pages/LoginRegister/LoginSetPassword.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "tests/app/pages/LoginRegister/LoginPageFixture.h"

namespace logintest {
namespace {

// Tips are compared as whole strings, so these must match the page's texts to the last character,
// including the full-width exclamation mark.
constexpr const char* kNoPhone = "检测手机号为空！";
constexpr const char* kNoConsent = "请先同意隐私政策！";
constexpr const char* kNoPassword = "检测密码为空！";
constexpr const char* kNoCode = "检测验证码为空！";

using LoginPageTest = LoginPageFixture;

// Runs without the stored flag, so the popup is up at the start. Acceptance has to change four
// things together: the popup closes, the preference becomes 1, the static flag is set and
// analytics is initialised.
TEST_F(LoginPageTest, AFirstStartShowsTheStatementUntilAcceptedAndInitialisesAnalyticsOnce) {
  EXPECT_TRUE(Active(POLICY_POP));
  EXPECT_EQ(LocalPrefs::GetInt("MyUserStatement", 0), 0);
  EXPECT_FALSE(AnalyticsSdk::Instance().IsInitialised());
  // The statement is not on the popup stack: the back key toggles the quit panel and leaves it.
  PressBack();
  EXPECT_TRUE(Active(QUIT));
  EXPECT_TRUE(Active(POLICY_POP));
  PressBack();
  EXPECT_FALSE(Active(QUIT));

  Press(AGREE);
  EXPECT_FALSE(Active(POLICY_POP));
  EXPECT_EQ(LocalPrefs::GetInt("MyUserStatement", 0), 1);
  EXPECT_TRUE(GameStatic::IsMyUserStatement);
  EXPECT_TRUE(AnalyticsSdk::Instance().IsInitialised()) << "full initialisation at acceptance";

  // Accepting again, the flag set, only closes the popup.
  AnalyticsSdk::Instance().ResetForTests();
  // The popup is switched on by hand, since the page doesn't show it once the flag is set.
  // Analytics was reset just before, so a second initialisation by the button would be visible in
  // the check below.
  Object(POLICY_POP)->SetActive(true);
  Press(AGREE);
  EXPECT_FALSE(Active(POLICY_POP));
  EXPECT_FALSE(AnalyticsSdk::Instance().IsInitialised());
}

class AcceptedStatementTest : public LoginPageFixture {
 protected:
  // The preference has to be written before the app starts, because the page decides at its start
  // whether to show the statement. Tests on this fixture can therefore use the page at once, with
  // no popup over it.
  void BeforeStart() override { LocalPrefs::SetInt("MyUserStatement", 1); }
};

TEST_F(AcceptedStatementTest, AnAcceptedStatementIsNotShownAgain) {
  EXPECT_FALSE(Active(POLICY_POP));
  EXPECT_TRUE(GameStatic::IsMyUserStatement);
}

// Every combination of the page's inputs: the first missing one is tipped, nothing is sent.
TEST_F(AcceptedStatementTest, MissingInputsGiveTheirTipAndSendNothing) {
  // Login checks consent first, then the phone, then the code or the password, depending on the
  // mode. Get code checks the phone before the consent. With "code only" both are missing, so
  // login tips the consent while get code tips the phone. A password typed in code mode doesn't
  // count: that case still tips the missing code.
  struct Case {
    const char* Name;
    bool PasswordMode;
    bool Phone, Code, Password, Consent;
    const char* LoginTip;
    const char* GetCodeTip;  // nullptr: get code would send (not pressed then)
  } cases[] = {
      {"nothing", false, false, false, false, false, kNoConsent, kNoPhone},
      {"consent only", false, false, false, false, true, kNoPhone, kNoPhone},
      {"phone only", false, true, false, false, false, kNoConsent, kNoConsent},
      {"code only", false, false, true, false, false, kNoConsent, kNoPhone},
      {"phone and code", false, true, true, false, false, kNoConsent, kNoConsent},
      {"code and consent", false, false, true, false, true, kNoPhone, kNoPhone},
      {"phone and consent", false, true, false, false, true, kNoCode, nullptr},
      {"password instead of code", false, true, false, true, true, kNoCode, nullptr},
      {"password mode, nothing", true, false, false, false, false, kNoConsent, kNoPhone},
      {"password mode, consent", true, false, false, true, true, kNoPhone, kNoPhone},
      {"password mode, phone and consent", true, true, false, false, true, kNoPassword, nullptr},
      {"password mode, code instead", true, true, true, false, true, kNoPassword, nullptr},
      {"password mode, phone and password", true, true, false, true, false, kNoConsent, kNoConsent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The page keeps its mode from one case to the next, so a mode button is pressed only when the
    // case needs the other mode.
    if (Active(PASSWORD) != c.PasswordMode) Press(c.PasswordMode ? TO_PASSWORD : TO_CODE);
    ASSERT_EQ(Active(PASSWORD), c.PasswordMode);
    // Fields are filled in every case, with an empty string where the input is missing, so that
    // nothing is left over from the case before.
    Fill(PHONE, c.Phone ? "13812345678" : "");
    Fill(CODE, c.Code ? "123456" : "");
    Fill(PASSWORD, c.Password ? "secret12" : "");
    Consent(c.Consent);
    // Read before the presses, so that requests made earlier, such as those of the start, don't
    // count.
    int hits = BackendHits();
    ClearTips();
    Press(LOGIN);
    EXPECT_EQ(Tips(), std::vector<std::string>{c.LoginTip});
    // Get code is left out where its inputs are complete, since it would send a request and break
    // the hit count. It is also left out in password mode.
    if (c.GetCodeTip && !c.PasswordMode) {
      ClearTips();
      Press(BUT_CODE);
      EXPECT_EQ(Tips(), std::vector<std::string>{c.GetCodeTip});
    }
    // One more step runs before the count is read, so that a request put off until the next frame
    // would still show.
    Step();
    EXPECT_EQ(BackendHits(), hits) << "nothing was sent";
  }
}

// The panel's order differs from that of its fields' use on the page: with the phone alone filled
// in, the missing password is tipped and not the missing code. The link itself is guarded by the
// page's consent, so the panel has no consent check in this table.
TEST_F(AcceptedStatementTest, ThePasswordPanelChecksPhonePasswordCodeInThisOrder) {
  const std::string panel = PANEL;
  Consent(false);
  ClearTips();
  Press(std::string(PAGE) + "/Modes/SetPasswordLink");
  EXPECT_EQ(Tips(), std::vector<std::string>{kNoConsent});
  EXPECT_FALSE(Active(panel)) << "the panel opens only after the consent";
  Consent(true);
  Press(std::string(PAGE) + "/Modes/SetPasswordLink");
  ASSERT_TRUE(Active(panel));
  struct Case {
    bool Phone, Password, Code;
    const char* Tip;
  } cases[] = {
      {false, false, false, kNoPhone},   {false, true, true, kNoPhone},
      {true, false, false, kNoPassword}, {true, false, true, kNoPassword},
      {true, true, false, kNoCode},
  };
  // Taken once for the whole table and the get-code press after it. A single request from any of
  // these presses makes the last count differ.
  int hits = BackendHits();
  for (const auto& c : cases) {
    Fill(panel + "/Panel/Phone", c.Phone ? "13812345678" : "");
    Fill(panel + "/Panel/Password", c.Password ? "secret12" : "");
    Fill(panel + "/Panel/CodeRow/Code", c.Code ? "123456" : "");
    ClearTips();
    Press(panel + "/Panel/Buttons/Confirm");
    EXPECT_EQ(Tips(), std::vector<std::string>{c.Tip});
  }
  // The last case left a phone in the field, and with it get code would send. It is emptied to
  // reach the phone check.
  Fill(panel + "/Panel/Phone", "");
  ClearTips();
  Press(panel + "/Panel/CodeRow/ButCode");
  EXPECT_EQ(Tips(), std::vector<std::string>{kNoPhone});
  Step();
  EXPECT_EQ(BackendHits(), hits);
  EXPECT_TRUE(Active(panel)) << "the panel stays open with its inputs";
}

TEST_F(AcceptedStatementTest, ThePanelShowsTheTitleOfItsUseAndTheLoggedInPhone) {
  auto* panel = Object(PANEL)->GetComponent<LoginSetPassword>();
  ASSERT_TRUE(panel);
  // Typed before the panel opens, to see what opening does to it. With no logged-in phone the text
  // stays; further down, with User_phone set, it is replaced by that phone.
  Fill(std::string(PANEL) + "/Panel/Phone", "13900000000");
  // The argument picks the title: false shows the one for a forgotten password, true the one for
  // setting a password.
  panel->OpenPanel(false);
  Step();
  EXPECT_FALSE(Active(std::string(PANEL) + "/Panel/SetPasswordTitle"));
  EXPECT_TRUE(Active(std::string(PANEL) + "/Panel/ForgetPasswordTitle"));
  EXPECT_EQ(Typed(std::string(PANEL) + "/Panel/Phone"), "13900000000") << "logged out: kept";
  // Being on top of the popup stack is what lets the back key close the panel. The statement popup
  // isn't on that stack and stays open.
  EXPECT_EQ(stack->Objects().back(), Object(PANEL)) << "opened through the popup stack";
  PressBack();
  EXPECT_FALSE(Active(PANEL)) << "the back key closes it";
  GameStatic::User_phone = "13711112222";
  panel->OpenPanel(true);
  Step();
  EXPECT_TRUE(Active(std::string(PANEL) + "/Panel/SetPasswordTitle"));
  EXPECT_FALSE(Active(std::string(PANEL) + "/Panel/ForgetPasswordTitle"));
  EXPECT_EQ(Typed(std::string(PANEL) + "/Panel/Phone"), "13711112222");
}

// The switch changes the field's content type and leaves its text alone. The shown label is a
// separate object that is brought up to date in a frame, so a step is needed before it is read:
// "abc123" shows as six stars, then in plain, while GetText gives the same string at the end.
TEST_F(AcceptedStatementTest, TheVisibilitySwitchShowsAndHidesThePassword) {
  Press(TO_PASSWORD);
  auto* field = Field(PASSWORD);
  ASSERT_EQ(field->GetContentType(), engine::ContentType::Password);
  Fill(PASSWORD, "abc123");
  Step();
  EXPECT_EQ(TextOf(std::string(PASSWORD) + "/Text"), "******");
  Press(std::string(PASSWORD) + "/ShowPassword");
  EXPECT_EQ(field->GetContentType(), engine::ContentType::Standard);
  Step();
  EXPECT_EQ(TextOf(std::string(PASSWORD) + "/Text"), "abc123");
  Press(std::string(PASSWORD) + "/ShowPassword");
  EXPECT_EQ(field->GetContentType(), engine::ContentType::Password);
  EXPECT_EQ(field->GetText(), "abc123");
}

TEST_F(AcceptedStatementTest, ACodeLoginRegistersTheNewPhoneAndOpensTheHomePage) {
  const std::string phone = "13755550001";
  Fill(PHONE, phone);
  Consent(true);
  Press(BUT_CODE);
  auto* button = Object(BUT_CODE)->GetComponent<engine::Button>();
  // The button is locked by the countdown, which waits for the server's answer, so the test runs
  // frames until it happens instead of checking right after the press.
  ASSERT_TRUE(RunUntil([&] { return !button->IsInteractable(); })) << "no countdown";
  EXPECT_EQ(TextOf(std::string(BUT_CODE) + "/Label"), "60");
  auto sent = server->LastRequest("/app/send_code");
  ASSERT_TRUE(sent);
  // The type tells the server what the code is for: "1" for this login, "2" when the password
  // panel asks. Comparing whole objects also fails on an extra field.
  EXPECT_EQ(nlohmann::json::parse(sent->body), (nlohmann::json{{"phone", phone}, {"type", "1"}}));
  // The code is taken from the server's record for this phone, as a user would read it from the
  // message. A wrong length stops the test before a useless login.
  std::string code = server->WaitForSmsCode(phone);
  ASSERT_EQ(code.size(), 6u);
  // After 2.5 seconds two full seconds have been counted off, so the label goes from 60 to 58.
  Advance(2.5);
  EXPECT_EQ(TextOf(std::string(BUT_CODE) + "/Label"), "58");

  Fill(CODE, code);
  ClearTips();
  Press(LOGIN);
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }, 60)) << "no home page";
  auto login = server->LastRequest("/app/code_register_login");
  ASSERT_TRUE(login);
  // ordered_json keeps the keys as they were sent. Plain json would sort them, and the check of
  // their order below would say nothing.
  auto body = nlohmann::ordered_json::parse(login->body);
  std::vector<std::string> keys;
  for (auto& [k, v] : body.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"phone", "code", "userType", "deviceType"}));
  EXPECT_EQ(body["userType"], "13");
  // deviceType is a string that holds JSON of its own, so it is parsed a second time to show that
  // it is an object.
  EXPECT_TRUE(nlohmann::json::parse(body["deviceType"].get<std::string>()).is_object());
  EXPECT_TRUE(GameStatic::IsLogin);
  EXPECT_EQ(Str(GameStatic::User_phone), phone);
  EXPECT_TRUE(LocalPrefs::HasKey("MyUserAutomaticLogin"));
  // The upload event may follow the scene change by some frames, so it is waited for. The number
  // tells the kind of login: 1 after a code, 2 after a password.
  ASSERT_TRUE(RunUntil([&] {
    return std::find(ctr->Requests.begin(), ctr->Requests.end(), "UploadEvent:1") !=
           ctr->Requests.end();
  }));
  // The phone was not created by the test, so its record on the server can only come from the
  // login itself.
  auto users = server->Records("users");
  bool registered = false;
  for (auto& u : users) registered |= u.value("phone", "") == phone;
  EXPECT_TRUE(registered) << users.dump();
}

TEST_F(AcceptedStatementTest, AFailedSendCodeLeavesTheButtonFreeAndTipsTheServersMessage) {
  Fill(PHONE, "12345");  // the server refuses this phone
  Consent(true);
  ClearTips();
  Press(BUT_CODE);
  ASSERT_TRUE(RunUntil([&] { return !Tips().empty(); })) << "no tip";
  EXPECT_EQ(Tips(), std::vector<std::string>{"手机号格式不正确"});
  // A refused request must not start the countdown: the button stays free and keeps its normal
  // label, so the user can correct the phone and try again at once.
  EXPECT_TRUE(Object(BUT_CODE)->GetComponent<engine::Button>()->IsInteractable());
  EXPECT_EQ(TextOf(std::string(BUT_CODE) + "/Label"), "获取验证码");
  EXPECT_EQ(Typed(PHONE), "12345") << "inputs keep their contents";
}

TEST_F(AcceptedStatementTest, AWrongPasswordShowsTheServersMessageAndStaysOnThePage) {
  const std::string phone = "13755550002";
  // The account must exist with another password. Otherwise the refusal could come from an unknown
  // phone and would say nothing about the password check.
  ASSERT_FALSE(server->CreateUser(phone, "right-pass1").empty());
  Press(TO_PASSWORD);
  Fill(PHONE, phone);
  Fill(PASSWORD, "wrong-pass1");
  Consent(true);
  ClearTips();
  Press(LOGIN);
  ASSERT_TRUE(RunUntil([&] { return !Tips().empty(); })) << "no tip";
  EXPECT_EQ(Tips(), std::vector<std::string>{"手机号或密码错误"});
  // Lets a second pass after the tip, so that a late scene change or login would be caught by the
  // checks below.
  Advance(1);
  EXPECT_TRUE(OnScene("LoginRegister"));
  EXPECT_FALSE(GameStatic::IsLogin);
  EXPECT_EQ(Typed(PASSWORD), "wrong-pass1");
  for (auto& line : logLines) EXPECT_EQ(line.find("wrong-pass1"), std::string::npos) << line;
}

// Consent is given first because both links to the panel belong to the page. It also stays set for
// the login at the end, which types nothing and relies on what the panel filled in.
TEST_F(AcceptedStatementTest, ASetPasswordFillsThePageAndAPasswordLoginFollowsAtOnce) {
  const std::string phone = "13755550003", password = "new-pass12";
  Consent(true);
  Press(std::string(PAGE) + "/Modes/ForgetPasswordLink");
  const std::string panel = PANEL;
  ASSERT_TRUE(Active(panel));
  Fill(panel + "/Panel/Phone", phone);
  Press(panel + "/Panel/CodeRow/ButCode");
  auto* button = Object(panel + "/Panel/CodeRow/ButCode")->GetComponent<engine::Button>();
  ASSERT_TRUE(RunUntil([&] { return !button->IsInteractable(); })) << "no countdown";
  auto sent = server->LastRequest("/app/send_code");
  ASSERT_TRUE(sent);
  EXPECT_EQ(nlohmann::json::parse(sent->body)["type"], "2");
  std::string code = server->WaitForSmsCode(phone);
  ASSERT_EQ(code.size(), 6u);
  Fill(panel + "/Panel/CodeRow/Code", code);
  Fill(panel + "/Panel/Password", password);
  // A leftover code on the page itself, which a successful password change must clear. Without it
  // the check for an empty field below would pass for nothing.
  Fill(CODE, "999999");
  ClearTips();
  Press(panel + "/Panel/Buttons/Confirm");
  // The panel closes when the server has accepted the change, so its closing is the sign that the
  // request is finished and recorded.
  ASSERT_TRUE(RunUntil([&] { return !Active(panel); })) << "the panel did not close";
  EXPECT_EQ(Tips(), std::vector<std::string>{"密码修改成功\n请重新登录吧"});
  auto modify = server->LastRequest("/app/forget_password");
  ASSERT_TRUE(modify);
  auto body = nlohmann::ordered_json::parse(modify->body);
  std::vector<std::string> keys;
  for (auto& [k, v] : body.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"phone", "code", "password", "userType"}));
  // Phone and password are handed over to the page while its old code is dropped. The password
  // field is filled although it is hidden, because the page is still in code mode, and nobody is
  // logged in yet.
  EXPECT_EQ(Typed(PHONE), phone);
  EXPECT_EQ(Typed(PASSWORD), password);
  EXPECT_EQ(Typed(CODE), "");
  EXPECT_FALSE(Active(PASSWORD)) << "the page stays in the mode it was in";
  EXPECT_FALSE(GameStatic::IsLogin);

  // Switching the mode must keep the filled-in password, since login is pressed right after it
  // with no further typing.
  Press(TO_PASSWORD);
  Press(LOGIN);
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }, 60)) << "no home page";
  EXPECT_EQ(Str(GameStatic::User_phone), phone);
  ASSERT_TRUE(RunUntil([&] {
    return std::find(ctr->Requests.begin(), ctr->Requests.end(), "UploadEvent:2") !=
           ctr->Requests.end();
  }));
  // The password passed through two requests here, the change and the login, and neither may leave
  // it in the log.
  for (auto& line : logLines) EXPECT_EQ(line.find(password), std::string::npos) << line;
}

}  // namespace
}  // namespace logintest
