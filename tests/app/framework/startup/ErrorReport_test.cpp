// Error reports from the app canvas to the stand-in log service over real sockets: which log
// messages are reported, how often, what a report carries and what it must never carry.
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include <algorithm>
#include <set>
#include <thread>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/VersionOSManager.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/Singleton.h"
#include "engine/core/Engine.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Settings.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/DevServer.h"

namespace startup {
namespace {

constexpr const char* kTrack = "/logstores/kivra/track";

class ErrorReportTest : public StartupFixture {
 protected:
  static void SetUpTestSuite() {
    lumi::testing::DevServer::Config config;
    // The built package tree with the start-up GIFs, so the splash loads without errors.
    config.contentDir = buildpaths::BinaryDir() + "/packages";
    server = new lumi::testing::DevServer(config);
    ASSERT_TRUE(server->Start()) << server->Error();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    if (!server->Running()) {
      ASSERT_TRUE(server->Restart()) << server->Error();
    }
    ASSERT_TRUE(server->Reset());
    engine::Settings::Instance().Set("log_base", server->BaseUrl());
    engine::Settings::Instance().Set("content_base", server->BaseUrl());
    HttpsConfig::ApplySettings();
    LoadFirstScene();
    // No first navigation in these cases: only the messages of the test are reported.
    engine::Engine::Destroy(Object("InitApp"));
    Step();
    GameStatic::IsMyUserStatement = true;
  }
  // The messages the log service has received from this test (reports of the app's own
  // start-up, such as a GIF that did not load, are left out).
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (auto& r : server->LogReports()) {
      std::string m = r.value("Message", "");
      if (m.rfind("Info:", 0) == 0 && m.find(HotUpdateWarmTip::ReportName) == std::string::npos)
        continue;
      if (m.find("启动页") != std::string::npos) continue;
      out.push_back(m);
    }
    return out;
  }
  // Logs a marker error and waits until it has arrived, so that every report sent before it
  // has had its chance to arrive too.
  void Flush(const std::string& marker) {
    engine::Log::Error(marker);
    ASSERT_TRUE(RunUntil([&] {
      for (auto& m : Messages())
        if (m == marker) return true;
      return false;
    })) << "the marker report never arrived";
    for (int i = 0; i < 30; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  static lumi::testing::DevServer* server;
};
lumi::testing::DevServer* ErrorReportTest::server = nullptr;

TEST_F(ErrorReportTest, GatedByConsentAndTypeAndSentOncePerTextPerScene) {
  struct Case {
    const char* text;
    bool statement;
    engine::LogType type;
    int times;
  };
  std::vector<Case> cases = {
      {"error before the statement was accepted", false, engine::LogType::Error, 1},
      {"a warning", true, engine::LogType::Warning, 1},
      {"an info", true, engine::LogType::Info, 1},
      {"an error", true, engine::LogType::Error, 1},
      {"an exception", true, engine::LogType::Exception, 1},
      {"the same error three times", true, engine::LogType::Error, 3},
      {"THE SAME ERROR THREE TIMES", true, engine::LogType::Error, 1},
  };
  for (auto& c : cases) {
    GameStatic::IsMyUserStatement = c.statement;
    for (int i = 0; i < c.times; ++i)
      engine::Log::Write(c.type, c.text, "stack of " + std::string(c.text));
  }
  GameStatic::IsMyUserStatement = true;
  Flush("marker 1");
  auto got = Messages();
  std::multiset<std::string> received(got.begin(), got.end());
  std::multiset<std::string> expected = {"an error", "an exception", "the same error three times",
                                         "THE SAME ERROR THREE TIMES", "marker 1"};
  EXPECT_EQ(received, expected);

  // A scene switch empties the list: the same text is reported once more, from the new scene.
  ASSERT_TRUE(AssetPackageRequest::Instance);
  AssetPackageRequest::Instance->UpdatePackage("LoginRegister");
  ASSERT_TRUE(RunUntil([&] {
    auto* scene = engine.ActiveScene();
    return scene && scene->Name() == "LoginRegister" &&
           !AssetPackageRequest::Instance->IsSwitching();
  })) << "the switch never finished";
  engine::Log::Error("an error");
  engine::Log::Error("an error");
  Flush("marker 2");
  got = Messages();
  EXPECT_EQ(std::count(got.begin(), got.end(), "an error"), 2);
  std::vector<std::string> scenes;
  for (auto& r : server->LogReports())
    if (r.value("Message", "") == "an error") scenes.push_back(r.value("SceneName", ""));
  EXPECT_EQ(scenes, (std::vector<std::string>{"Init", "LoginRegister"}));
}

TEST_F(ErrorReportTest, AReportCarriesTheQueryKeysButNoSecretAndTheDebugLineMasksThePhone) {
  // Logged out: the phone pair is empty.
  engine::Log::Error("no user yet");
  Flush("marker logged out");
  auto reports = server->LogReports();
  nlohmann::json first;
  for (auto& r : reports)
    if (r.value("Message", "") == "no user yet") first = r;
  ASSERT_TRUE(first.is_object()) << reports.dump();
  std::string query = first.value("query", "");
  EXPECT_EQ(
      query.rfind("APIVersion=0.6.0&Phone=&SceneName=Init&Message=no+user+yet&StackTrace=", 0), 0u)
      << query;
  EXPECT_NE(query.find("&VersionOS="), std::string::npos);
  EXPECT_NE(query.back(), '&');
  EXPECT_EQ(first.value("VersionOS", "").rfind("用户手机:", 0), 0u);

  const std::string token = "tok-3f9a-secret-77aa";
  GameStatic::IsLogin = true;
  GameStatic::User_token = token;
  GameStatic::User_phone = "13812345678";
  // As after a start with a saved login: the device text is made with the phone in it.
  SingletonResets::ResetAllForTests();
  ASSERT_NE(VersionOSManager::GetInstance().VersionStart().find("用户手机:13812345678"),
            std::string::npos);
  engine::Log::Write(engine::LogType::Error,
                     "reply {\"code\":0,\"data\":{\"token\":\"" + token +
                         "\",\"password\":\"pw-123456\"}} for X-Authorization-With: " + token,
                     "at login?token=" + token + "&password=pw-123456");
  Flush("marker logged in");
  reports = server->LogReports();
  std::string report;
  for (auto& r : reports)
    if (r.value("Message", "").rfind("reply", 0) == 0) report = r.dump();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.find(token), std::string::npos) << report;
  EXPECT_EQ(report.find("pw-123456"), std::string::npos) << report;
  EXPECT_NE(report.find("13812345678"), std::string::npos) << "the service gets the phone";
  bool sawDebugLine = false;
  for (auto& line : logLines) {
    if (line.rfind("Editor调试:", 0) != 0) continue;
    sawDebugLine = true;
    EXPECT_EQ(line.find("13812345678"), std::string::npos) << line;
    EXPECT_EQ(line.find(token), std::string::npos) << line;
  }
  EXPECT_TRUE(sawDebugLine);
  EXPECT_TRUE(LogHas("Phone=138%2a%2a%2a%2a5678&SceneName=Init&"));
}

TEST_F(ErrorReportTest, AFailedReportIsNeverItselfReported) {
  server->Stop();
  engine::Log::Error("reported while the service is down");
  ASSERT_TRUE(RunUntil([&] { return LogHas("Info:Runtix报错日志"); })) << "the report never failed";
  for (int i = 0; i < 30; ++i) Step();
  ASSERT_TRUE(server->Restart()) << server->Error();
  Flush("marker after restart");
  for (auto& m : Messages()) {
    EXPECT_EQ(m.find("Runtix报错日志"), std::string::npos) << m;
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{"marker after restart"});
}

TEST_F(ErrorReportTest, WithoutANetworkNothingIsSentAndNoPopupOpens) {
  int before = server->Hits(kTrack);
  engine::Reachability::SetProvider(
      [](const std::string&) { return engine::NetworkReachability::NotReachable; });
  engine::Log::Error("offline error");
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_FALSE(Active(NOT_REACHABLE));
  EXPECT_TRUE(stack->Objects().empty());
  engine::Reachability::SetProvider(nullptr);
  EXPECT_EQ(server->Hits(kTrack), before);
}

}  // namespace
}  // namespace startup
