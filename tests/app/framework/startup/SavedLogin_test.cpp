// The saved login: restoring it at start, storing a login reply, logging out, and the
// login-expired panel that logs out.
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/Singleton.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/DevServer.h"

namespace startup {
namespace {

// Follows a saved login through its life: restored from the preference when LoginRegistMgr is
// first used, written from a server reply by InitLoginRegist, and wiped by logout. Restart
// imitates a new process by dropping the open store, the static login state and the singletons, so
// a login seen afterwards must have come from disk. The expired-login test builds on the same
// fixture and adds a local server, so that a real backend call with a dead token opens the panel
// whose button logs out.
constexpr const char* kKey = LoginRegistMgr::PrefKey;

class SavedLoginTest : public StartupFixture {
 protected:
  // A new process: the preference store is read again from disk and nothing is restored yet.
  void Restart() {
    engine::PrefStore::CloseShared();
    GameStatic::ResetForTests();
    // With the singletons reset, the next GetInstance builds the manager again and so repeats the
    // restore.
    SingletonResets::ResetAllForTests();
  }
};

TEST_F(SavedLoginTest, RestoreTableOfCases) {
  struct Case {
    const char* name;
    const char* saved;  // nullptr: no preference
    bool login;
    const char* token;
    const char* phone;
    // False for unreadable records too: they are deleted, not just ignored, so a later start does
    // not meet them again.
    bool keptAfter;
  };
  // The token alone decides: it must be a non-empty text. The phone may be empty or absent, and
  // then reads as "".
  std::vector<Case> cases = {
      {"no saved login", nullptr, false, nullptr, nullptr, false},
      {"a saved login", R"({"Token":"tok-1","Phone":"13800000001"})", true, "tok-1", "13800000001",
       true},
      {"a saved login with an empty phone", R"({"Token":"tok-2","Phone":""})", true, "tok-2", "",
       true},
      {"a saved login without a phone", R"({"Token":"tok-3"})", true, "tok-3", "", true},
      {"not JSON", "Token=tok-4", false, nullptr, nullptr, false},
      {"cut short", R"({"Token":"tok-5","Pho)", false, nullptr, nullptr, false},
      {"no token", R"({"Phone":"13800000006"})", false, nullptr, nullptr, false},
      {"an empty token", R"({"Token":"","Phone":"13800000007"})", false, nullptr, nullptr, false},
      {"a token that is not a text", R"({"Token":8,"Phone":"13800000008"})", false, nullptr,
       nullptr, false},
      {"a JSON list", R"(["tok-9"])", false, nullptr, nullptr, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    LocalPrefs::DeleteKey(kKey);
    if (c.saved) LocalPrefs::SetString(kKey, c.saved);
    // The second restart makes the restore read the record from disk instead of from the store
    // that has just written it.
    Restart();
    logLines.clear();
    // Called for its side effect: the first use after a restart restores the login.
    LoginRegistMgr::GetInstance();
    EXPECT_EQ(GameStatic::IsLogin, c.login);
    // A refused record leaves the token without a value, which differs from the empty text that a
    // logout leaves.
    EXPECT_EQ(GameStatic::User_token.has_value(), c.token != nullptr);
    if (c.token) {
      EXPECT_EQ(*GameStatic::User_token, c.token);
    }
    if (c.phone) {
      EXPECT_EQ(Str(GameStatic::User_phone), c.phone);
    }
    EXPECT_EQ(LocalPrefs::HasKey(kKey), c.keptAfter);
    // A refused record must be reported, but without its text, since even a broken one may contain
    // a token.
    if (c.saved && !c.login) {
      EXPECT_TRUE(LogHas("saved login is not readable"));
      for (auto& line : logLines) {
        EXPECT_EQ(line.find(c.saved), std::string::npos) << line;
      }
    }
  }
}

TEST_F(SavedLoginTest, LoginRepliesTableOfCases) {
  LoadFirstScene();
  Step();
  struct Case {
    const char* name;
    std::string reply;
    bool stored;
    const char* savedJson;
  };
  // Codes 0 and 200 both log in; what separates the refused replies is the lack of a usable token
  // under data. A missing phone does not refuse the login.
  std::vector<Case> cases = {
      {"a code login reply",
       R"({"code":0,"msg":"登录成功","data":{"token":"t-1","uid":"7","phone":"13800000001"}})",
       true, R"({"Token":"t-1","Phone":"13800000001"})"},
      {"an empty phone still logs in", R"({"code":200,"data":{"token":"t-2","phone":""}})", true,
       R"({"Token":"t-2","Phone":""})"},
      {"a missing phone is saved empty", R"({"code":0,"data":{"token":"t-3"}})", true,
       R"({"Token":"t-3","Phone":""})"},
      {"no data", R"({"code":0,"msg":"ok"})", false, nullptr},
      {"data null", R"({"code":0,"data":null})", false, nullptr},
      {"data without a token", R"({"code":0,"data":{"phone":"13800000004"}})", false, nullptr},
      {"an empty token", R"({"code":0,"data":{"token":"","phone":"13800000005"}})", false, nullptr},
      {"a token that is not a text", R"({"code":0,"data":{"token":5}})", false, nullptr},
      {"not JSON", "<html>502</html>", false, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the login state of the case before; otherwise a refused reply following an accepted
    // one would still find IsLogin true.
    Restart();
    LocalPrefs::DeleteKey(kKey);
    ctr->Requests.clear();
    bool stored = LoginRegistMgr::GetInstance().InitLoginRegist(c.reply);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(GameStatic::IsLogin, c.stored);
    EXPECT_EQ(LocalPrefs::HasKey(kKey), c.stored);
    if (c.savedJson) {
      // Compares the exact text, so the order of the keys, Token before Phone, is part of what is
      // checked.
      EXPECT_EQ(LocalPrefs::GetString(kKey), c.savedJson);
    }
    // Searches the whole list, so the tip is found even if other requests came after it. An
    // accepted reply must not show it.
    bool tipped = std::find(ctr->Requests.begin(), ctr->Requests.end(),
                            std::string("StatusBarTip:") + LoginRegistMgr::FailedLoginTip) !=
                  ctr->Requests.end();
    EXPECT_EQ(tipped, !c.stored);
  }
}

TEST_F(SavedLoginTest, ALoginSurvivesARestartAndLogoutClearsEverything) {
  LoadFirstScene();
  Step();
  ASSERT_TRUE(LoginRegistMgr::GetInstance().InitLoginRegist(
      R"({"code":0,"data":{"token":"tok-keep","phone":"13900000000"}})"));
  // Drops the login held in memory, so the values below can only come from the saved record.
  Restart();
  LoginRegistMgr::GetInstance();
  EXPECT_TRUE(GameStatic::IsLogin);
  EXPECT_EQ(Str(GameStatic::User_token), "tok-keep");
  EXPECT_EQ(Str(GameStatic::User_phone), "13900000000");

  // Any open popup will do here; it is there to show that logout empties the stack.
  auto* page = engine.CreateObject("PagePanel");
  stack->OpenObject(page);
  LoginRegistMgr::GetInstance().DeleteMyUserInfoGameStatic();
  EXPECT_FALSE(GameStatic::IsLogin);
  // Compared as optionals, so an empty text passes and a missing value fails.
  EXPECT_EQ(GameStatic::User_token, std::optional<std::string>(""));
  EXPECT_EQ(GameStatic::User_phone, std::optional<std::string>(""));
  EXPECT_FALSE(LocalPrefs::HasKey(kKey));
  EXPECT_TRUE(stack->Objects().empty());
  EXPECT_TRUE(page->ActiveSelf()) << "the stack forgets its popups without hiding them";
  // Shows that the logout reached the disk too: a record left there would log the user in again.
  Restart();
  LoginRegistMgr::GetInstance();
  EXPECT_FALSE(GameStatic::IsLogin);
}

// The stand-in server lives for the suite, so that it stops after the app's connections are gone.
class ExpiredLoginTest : public SavedLoginTest {
 protected:
  static void SetUpTestSuite() {
    lumi::testing::DevServer::Config config;
    config.contentDir = buildpaths::BinaryDir() + "/packages";
    serverPtr = new lumi::testing::DevServer(config);
    ASSERT_TRUE(serverPtr->Start()) << serverPtr->Error();
  }
  static void TearDownTestSuite() {
    delete serverPtr;
    serverPtr = nullptr;
  }
  static lumi::testing::DevServer* serverPtr;
};
lumi::testing::DevServer* ExpiredLoginTest::serverPtr = nullptr;

TEST_F(ExpiredLoginTest, AnExpiredLoginOpensThePanelWhoseButtonLogsOutToTheLoginPackage) {
  auto& server = *serverPtr;
  // The server's address has to be in the settings before HttpsConfig applies them, or the calls
  // would not go to this server.
  server.ApplyToSettings();
  HttpsConfig::ApplySettings();
  const std::string phone = "13600002222";
  std::string token = server.CreateUser(phone);
  ASSERT_FALSE(token.empty());
  // The login is planted as a saved record with a token the server really issued, so the app
  // restores it without a login call.
  LocalPrefs::SetString(kKey, R"({"Token":")" + token + R"(","Phone":")" + phone + R"("})");
  LoadFirstScene();
  // The first navigation is not part of this case.
  engine::Engine::Destroy(Object("InitApp"));
  Step();
  LoginRegistMgr::GetInstance();
  ASSERT_TRUE(GameStatic::IsLogin);
  // Expired only after the restore, so the app still believes it is logged in when it makes the
  // call.
  ASSERT_TRUE(server.ExpireTokens(phone));

  // A backend call with the expired token: the client opens the login-expired panel.
  HttpWeb::PostJson(HttpFromConfig::Make(
      "首页", std::string(HttpsConfig::UserHomePage), nullptr, [](HttpFromConfig&) {}, nullptr));
  // The reply arrives asynchronously, so the app has to keep running until the panel shows.
  ASSERT_TRUE(RunUntil([&] { return Active(LOGIN_EXPIRED); })) << "the panel never opened";
  EXPECT_TRUE(GameStatic::IsLogin) << "the panel alone logs nobody out";
  Press(std::string(LOGIN_EXPIRED) + "/Panel/Buttons/Relogin");
  EXPECT_FALSE(Active(LOGIN_EXPIRED));
  EXPECT_FALSE(GameStatic::IsLogin);
  EXPECT_EQ(Str(GameStatic::User_token), "");
  EXPECT_FALSE(LocalPrefs::HasKey(kKey));
  ASSERT_TRUE(AssetPackageRequest::Instance);
  EXPECT_EQ(AssetPackageRequest::Instance->LastScene(), "LoginRegister");
  // The scene's name is not enough: the loading panel must have gone as well. The null check
  // covers a moment with no active scene.
  ASSERT_TRUE(RunUntil([&] {
    auto* scene = engine.ActiveScene();
    return scene && scene->Name() == "LoginRegister" && !Active(LOADING);
  })) << "the login package never opened";
  // The token went through the restore, the backend call and the logout, and none of them may
  // write it to the log.
  for (auto& line : logLines) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace startup
