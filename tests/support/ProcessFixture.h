// ProcessFixture: the real lumi process, headless, against one stand-in server per suite that
// serves the built package tree. Each test gets a fresh folder of its own (the data folder and
// lumi's config below it, removed afterwards); Lumi() makes a process pointed at the server and
// SaveLogin leaves a saved login as an earlier run would. A suite that needs other server
// switches defines its own SetUpTestSuite calling StartServer.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/DevServer.h"
#include "tests/support/LumiProcess.h"

namespace startup {

class ProcessFixture : public ::testing::Test {
 public:
  static void SetUpTestSuite() { StartServer(ServerConfig()); }
  static void TearDownTestSuite();
  // Serves the build's package tree, with no other switch.
  static lumi::testing::DevServer::Config ServerConfig();
  // The same with every SMS code fixed to `smsCode` and no wait between two code requests, so
  // that a script logs in by code as a user would.
  static lumi::testing::DevServer::Config CodeLoginServerConfig(const std::string& smsCode);
  static void StartServer(lumi::testing::DevServer::Config config);
  // Script lines that wait until `object` shows and the loading panel and the waiting overlay
  // are gone.
  static std::string Reach(const std::string& object);

 protected:
  // Brings the server back when an earlier test stopped it; makes the test's folder (the data
  // folder itself is left to lumi or to the test).
  void SetUp() override;
  void TearDown() override;
  // lumi with the API, content, fallback content and log addresses of the server.
  LumiProcess Lumi() const;
  // A fresh user of `phone` at the server, its token saved in the data folder with the
  // statement agreed.
  void SaveLogin(const std::string& phone);

  static inline lumi::testing::DevServer* server = nullptr;
  std::filesystem::path folder;
  std::string dataDir;
};

}  // namespace startup
