// The real lumi process, headless, against the stand-in server serving the built package tree:
// the splash for 4100 ms, then the first package; a saved login opens the home page; a code login
// survives SIGKILL; the package error panel when the server is gone. Screenshots of the splash,
// the loading panel and the package error panel go to the build folder's startup-shots/.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/store/PrefStore.h"
#include "tests/support/ProcessFixture.h"

namespace startup {
namespace {

namespace fs = std::filesystem;

const std::string kShots = buildpaths::BinaryDir() + "/startup-shots";
constexpr const char* kLoginKey = "MyUserAutomaticLogin";
constexpr const char* kSmsCode = "246810";

class StartupProcessTest : public ProcessFixture {
 public:
  static void SetUpTestSuite() {
    StartServer(CodeLoginServerConfig(kSmsCode));
    fs::create_directories(kShots);
  }

 protected:
  std::optional<std::string> SavedLogin() {
    engine::PrefStore store(dataDir + "/" + engine::PrefStore::FILE_NAME);
    return store.GetString(kLoginKey);
  }
};

// The splash holds 4100 ms from the first frame; the switch to the first package starts then.
const std::string kSplashThenSwitch = R"(wait 1
expect-active HotUpdateCanvas/System/PowerOn
expect-inactive HotUpdateCanvas/Package/LoadSceneAsync
wait 3
expect-active HotUpdateCanvas/System/PowerOn
wait 0.12
expect-active HotUpdateCanvas/Package/LoadSceneAsync
)";

TEST_F(StartupProcessTest, AFreshDataFolderShowsTheSplashThenTheLoginPackage) {
  auto lumi = Lumi();
  // The splash script with a screenshot of the splash (its GIF loaded by then) after its first
  // line.
  std::string splash = kSplashThenSwitch;
  splash.insert(splash.find('\n') + 1, "shot " + kShots + "/splash.png\n");
  int rc = lumi.Run("fresh",
                    splash + "frames 8\nshot " + kShots +
                        "/loading.png\ndump\n"
                        "wait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 60\nexpect-text "
                        "Canvas/Title 登录注册\n"
                        "expect-inactive HotUpdateCanvas/Package/LoadSceneAsync\n",
                    dataDir);
  std::string out = lumi.Output();
  ASSERT_EQ(rc, 0) << out;
  // After 4.2 s the splash object is gone from the tree.
  std::string dump = out.substr(out.find("scene "));
  EXPECT_EQ(dump.find("PowerOn"), std::string::npos);
  EXPECT_TRUE(fs::exists(kShots + "/splash.png"));
  EXPECT_TRUE(fs::exists(kShots + "/loading.png"));
  EXPECT_FALSE(SavedLogin().has_value());
}

TEST_F(StartupProcessTest, ASavedLoginInTheDataFolderOpensTheHomePage) {
  fs::create_directories(dataDir);
  {
    engine::PrefStore store(dataDir + "/" + engine::PrefStore::FILE_NAME);
    ASSERT_TRUE(store.SetString(kLoginKey, R"({"Token":"tok-saved-1","Phone":"13800000001"})"));
  }
  auto lumi = Lumi();
  int rc = lumi.Run("saved",
                    kSplashThenSwitch +
                        "wait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 60\nexpect-text "
                        "Canvas/Title 首页\n",
                    dataDir);
  ASSERT_EQ(rc, 0) << lumi.Output();
  EXPECT_EQ(lumi.Output().find("tok-saved-1"), std::string::npos)
      << "the token never reaches the log";
}

TEST_F(StartupProcessTest, ABrokenSavedLoginIsDeletedAndTheLoginPackageOpens) {
  fs::create_directories(dataDir);
  {
    engine::PrefStore store(dataDir + "/" + engine::PrefStore::FILE_NAME);
    ASSERT_TRUE(store.SetString(kLoginKey, R"({"Token":"tok-cut)"));
  }
  auto lumi = Lumi();
  int rc = lumi.Run("broken",
                    kSplashThenSwitch +
                        "wait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 60\nexpect-text "
                        "Canvas/Title 登录注册\n",
                    dataDir);
  ASSERT_EQ(rc, 0) << lumi.Output();
  EXPECT_FALSE(SavedLogin().has_value());
  EXPECT_EQ(lumi.Output().find("tok-cut"), std::string::npos);
}

TEST_F(StartupProcessTest, ACodeLoginSurvivesSigkillAndTheRestartOpensTheHomePageWithTheSameToken) {
  const std::string phone = "13700001111";
  // The code goes to the server's log, as an SMS would go to the phone.
  auto client = server->Client();
  auto sent = client->Post("/app/send_code", nlohmann::json{{"phone", phone}, {"type", "1"}}.dump(),
                           "application/json");
  ASSERT_TRUE(sent);
  std::string code = server->WaitForSmsCode(phone);
  ASSERT_EQ(code.size(), 6u);
  int loginsBefore = server->Hits("/app/code_register_login");

  auto first = Lumi();
  ASSERT_TRUE(first.Start("login",
                          kSplashThenSwitch +
                              "wait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync "
                              "60\nexpect-text Canvas/Title 登录注册\n"
                              "tap Canvas/LoginRegister/PolicyPop/Panel/Buttons/Agree\n"
                              "type Canvas/LoginRegister/Phone " +
                              phone +
                              "\n"
                              "type Canvas/LoginRegister/CodeRow/Code " +
                              code +
                              "\n"
                              "tap Canvas/LoginRegister/Consent/TogglePolicy\n"
                              "tap Canvas/LoginRegister/Login\n"
                              // The reply starts the switch; then the home package loads.
                              "wait-for HotUpdateCanvas/Package/LoadSceneAsync 60\n"
                              "wait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 60\n"
                              "expect-text Canvas/Title 首页\ndump\nwait 100000\n",
                          dataDir));
  ASSERT_TRUE(first.WaitForOutput("scene HomePage")) << first.Output();
  first.Kill(SIGKILL);
  first.Wait();
  EXPECT_EQ(server->Hits("/app/code_register_login"), loginsBefore + 1);
  auto saved = SavedLogin();
  ASSERT_TRUE(saved.has_value());
  auto record = nlohmann::json::parse(*saved);
  std::string token = record.value("Token", "");
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(record.value("Phone", ""), phone);
  EXPECT_EQ(first.Output().find(token), std::string::npos) << "the token never reaches the log";

  auto second = Lumi();
  int rc = second.Run("restart",
                      kSplashThenSwitch +
                          "wait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync "
                          "60\nexpect-text Canvas/Title 首页\n",
                      dataDir);
  ASSERT_EQ(rc, 0) << second.Output();
  EXPECT_EQ(server->Hits("/app/code_register_login"), loginsBefore + 1) << "no second login";
  auto again = SavedLogin();
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(nlohmann::json::parse(*again).value("Token", ""), token);
  // The saved token is the live one at the server.
  httplib::Headers headers = {{"X-Authorization-With", token}};
  auto home = client->Post("/app/user_home_page", headers, "{}", "application/json");
  ASSERT_TRUE(home);
  auto reply = nlohmann::json::parse(home->body);
  int envelope = reply.value("code", -99);
  EXPECT_TRUE(envelope == 0 || envelope == 200) << home->body;
  EXPECT_EQ(reply["data"].value("phone", ""), phone) << home->body;
}

// With the server's fixed code a script logs in as a user would, asking for the code itself and
// never reading the server's log.
TEST_F(StartupProcessTest, AScriptLogsInByCodeWithTheServersFixedCode) {
  auto lumi = Lumi();
  const std::string page = "Canvas/LoginRegister";
  int rc =
      lumi.Run("fixed-code",
               "wait-for " + page + "/PolicyPop 10\n" +
                   "wait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 10\n" + "tap " + page +
                   "/PolicyPop/Panel/Buttons/Agree\n" + "tap " + page + "/Consent/TogglePolicy\n" +
                   "type " + page + "/Phone 13700002222\n" + "tap " + page + "/CodeRow/ButCode\n" +
                   "wait-for-inactive HotUpdateCanvas/System/WaitWeb 10\n" + "type " + page +
                   "/CodeRow/Code " + kSmsCode + "\n" + "tap " + page + "/Login\n" +
                   "wait-for HotUpdateCanvas/Package/LoadSceneAsync 30\n"
                   "wait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 30\n"
                   "expect-text Canvas/Title 首页\n",
               dataDir);
  ASSERT_EQ(rc, 0) << lumi.Output();
  auto saved = SavedLogin();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(nlohmann::json::parse(*saved).value("Phone", ""), "13700002222");
}

TEST_F(StartupProcessTest, WithTheServerStoppedThePackageErrorPanelOpensOverTheLoadingPanel) {
  server->Stop();
  auto lumi = Lumi();
  int rc = lumi.Run("offline", R"(wait 4.2
wait-for HotUpdateCanvas/Package/PackageMessage 60
expect-active HotUpdateCanvas/Package/LoadSceneAsync
shot )" + kShots + R"(/package-error.png
tap HotUpdateCanvas/Package/PackageMessage/Panel/Buttons/Reload
expect-inactive HotUpdateCanvas/Package/PackageMessage
wait-for HotUpdateCanvas/Package/PackageMessage 60
)",
                    dataDir);
  ASSERT_EQ(rc, 0) << lumi.Output();
  EXPECT_TRUE(fs::exists(kShots + "/package-error.png"));
}

// The back key during the splash opens the quit panel over the splash at once: its button takes
// the tap (a covered button would fail the tap), and the shot shows it.
TEST_F(StartupProcessTest, TheBackKeyDuringTheSplashShowsTheQuitPanelOnTop) {
  auto lumi = Lumi();
  int rc = lumi.Run("quit",
                    "wait 1\n"
                    "expect-active HotUpdateCanvas/System/PowerOn\n"
                    "key back\n"
                    "expect-active HotUpdateCanvas/System/AndroidQuit\n"
                    "wait 0.5\n"  // the panel's fade-in
                    "shot " +
                        kShots +
                        "/quit-over-splash.png\n"
                        "tap HotUpdateCanvas/System/AndroidQuit/Panel/Buttons/Cancel\n"
                        "expect-inactive HotUpdateCanvas/System/AndroidQuit\n"
                        "expect-active HotUpdateCanvas/System/PowerOn\n",
                    dataDir);
  ASSERT_EQ(rc, 0) << lumi.Output();
  EXPECT_TRUE(fs::exists(kShots + "/quit-over-splash.png"));
}

// With a relative data folder the cached splash and loading GIFs are read from the cache: the
// second start asks the server for neither.
TEST_F(StartupProcessTest, ARelativeDataFolderKeepsTheCachedGifsAcrossStarts) {
  const char* gifs[] = {"/QelShuXue/Texture/Gif/InitRuntix/PowerOn0.gif",
                        "/QelShuXue/Texture/Gif/InitRuntix/LoadSceneAsync0.gif"};
  auto hits = [&] {
    int n = 0;
    for (const char* g : gifs) n += server->Hits(g);
    return n;
  };
  const std::string script = kSplashThenSwitch +
                             "wait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 60\n"
                             "wait 1\n";
  int before = hits();
  auto first = Lumi();
  first.SetWorkingDirectory(folder.string());
  ASSERT_EQ(first.Run("relative-1", script, "data"), 0) << first.Output();
  int afterFirst = hits();
  ASSERT_GE(afterFirst - before, 2) << "the first start fetches both GIFs";
  ASSERT_TRUE(fs::is_directory(folder / "data")) << "the folder is taken from the start folder";

  auto second = Lumi();
  second.SetWorkingDirectory(folder.string());
  ASSERT_EQ(second.Run("relative-2", script, "data"), 0) << second.Output();
  EXPECT_EQ(hits(), afterFirst) << second.Output();
}

// A run that ended mid-write (power gone, disk full) left temporary files: the next start removes
// them before anything writes, and keeps every whole file.
TEST_F(StartupProcessTest, TheStartRemovesHalfWrittenFilesOfAnEarlierRun) {
  fs::create_directories(fs::path(dataDir) / "PackageCache/HomePage/manifests");
  fs::create_directories(fs::path(dataDir) / "Texture");
  const std::vector<std::string> leftovers = {"PackageCache/HomePage/manifests/v1.json.tmp",
                                              "Texture/a.png.tmp-77-1", "Texture/b.mp4.part-77-2"};
  for (const auto& f : leftovers) std::ofstream(fs::path(dataDir) / f) << "half";
  std::ofstream(fs::path(dataDir) / "Texture/whole.png") << "whole";
  auto lumi = Lumi();
  EXPECT_EQ(lumi.Run("sweep", "frames 1\n", dataDir), 0) << lumi.Output();
  for (const auto& f : leftovers) EXPECT_FALSE(fs::exists(fs::path(dataDir) / f)) << f;
  EXPECT_TRUE(fs::exists(fs::path(dataDir) / "Texture/whole.png"));
}

// The package error panel keeps its texts and adds the line that names the real cause.
TEST_F(StartupProcessTest, ThePackageErrorPanelNamesTheRealCause) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* cause;
  };
  const Case cases[] = {
      {"server gone", [&] { server->Stop(); }, "原因：无法连接内容服务器"},
      {"junk instead of packages",
       [&] {
         ASSERT_TRUE(server->SetFault("/QelShuXue/*", "html"));
         ASSERT_TRUE(server->SetFault("/fallback/*", "html"));
       },
       "原因：资源包内容无效"},
      {"a data folder that cannot be written",
       [&] {
         fs::create_directories(dataDir);
         std::ofstream(fs::path(dataDir) / "packages") << "a file where the package cache goes";
       },
       "原因：数据文件夹无法写入（只读或已满）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataDir);
    if (!server->Running()) {
      ASSERT_TRUE(server->Restart()) << server->Error();
    }
    ASSERT_TRUE(server->ClearFaults());
    c.arrange();
    auto lumi = Lumi();
    int rc = lumi.Run("cause",
                      std::string(R"(wait 4.2
wait-for HotUpdateCanvas/Package/PackageMessage 60
expect-text HotUpdateCanvas/Package/PackageMessage/Panel/Title 资源加载失败
expect-text HotUpdateCanvas/Package/PackageMessage/Panel/Cause )") +
                          c.cause + "\n",
                      dataDir);
    EXPECT_EQ(rc, 0) << lumi.Output();
  }
  ASSERT_TRUE(server->Restart() || server->Running());
}

}  // namespace
}  // namespace startup
