/*
 * Prepares what a run of the lumi process needs: a server shared by the suite, a folder for the
 * test and an environment that points at both. StartServer has to come before SetUp, which
 * restarts a stopped server and empties the folder. Lumi and SaveLogin then build on that server
 * and folder; Lumi only makes the process object, and starting it is left to the caller.
 */
#include "tests/support/ProcessFixture.h"

#include <unistd.h>

#include <cctype>

#include "engine/store/PrefStore.h"
#include "tests/support/BuildPaths.h"

namespace startup {

namespace fs = std::filesystem;

lumi::testing::DevServer::Config ProcessFixture::ServerConfig() {
  lumi::testing::DevServer::Config config;
  config.contentDir = buildpaths::BinaryDir() + "/packages";
  return config;
}

lumi::testing::DevServer::Config ProcessFixture::CodeLoginServerConfig(const std::string& smsCode) {
  auto config = ServerConfig();
  config.args = {"--code-interval", "0"};
  config.smsCode = smsCode;
  return config;
}

void ProcessFixture::StartServer(lumi::testing::DevServer::Config config) {
  server = new lumi::testing::DevServer(std::move(config));
  ASSERT_TRUE(server->Start()) << server->Error();
}

void ProcessFixture::TearDownTestSuite() {
  delete server;
  server = nullptr;
}

void ProcessFixture::SetUp() {
  ASSERT_TRUE(server) << "the suite's server did not start";
  if (!server->Running()) {
    ASSERT_TRUE(server->Restart()) << server->Error();
  }
  // One folder a test (parameterised names hold "/"), so two tests never share data.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  // Only letters, digits and "-" stay: suite Login with test Opens/0 gives Login-Opens_0. The cast
  // is needed because isalnum is undefined for negative char values.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
  // The process id keeps test programs that run at the same time apart.
  folder = fs::temp_directory_path() / ("lumi-" + std::to_string(::getpid()) + "-" + name);
  // Clears what an interrupted run with the same process id and test name may have left.
  fs::remove_all(folder);
  fs::create_directories(folder);
  dataDir = (folder / "data").string();
}

void ProcessFixture::TearDown() {
  fs::remove_all(folder);
}

LumiProcess ProcessFixture::Lumi() const {
  return LumiProcess(folder.string(),
                     {{"LUMI_API_BASE", server->BaseUrl()},
                      {"LUMI_CONTENT_BASE", server->BaseUrl()},
                      {"LUMI_FALLBACK_CONTENT_BASE", server->FallbackContentBase()},
                      {"LUMI_LOG_BASE", server->BaseUrl()},
                      {"XDG_CONFIG_HOME", (folder / "config").string()}});
}

void ProcessFixture::SaveLogin(const std::string& phone) {
  std::string token = server->CreateUser(phone);
  ASSERT_FALSE(token.empty());
  // SetUp makes only the parent folder, so the data folder is made here before the store is given
  // a file in it.
  fs::create_directories(dataDir);
  engine::PrefStore store(dataDir + "/" + engine::PrefStore::FILE_NAME);
  ASSERT_TRUE(store.SetString("MyUserAutomaticLogin",
                              R"({"Token":")" + token + R"(","Phone":")" + phone + R"("})"));
  ASSERT_TRUE(store.SetInt("MyUserStatement", 1));
}

// Only builds text; the waiting happens when the script runs. The last line ends in a newline, so
// further script lines can be appended directly.
std::string ProcessFixture::Reach(const std::string& object) {
  return "wait-for " + object +
         " 60\nwait-for-inactive HotUpdateCanvas/Package/LoadSceneAsync 60\nframes 2\n"
         "wait-for-inactive HotUpdateCanvas/System/WaitWeb 30\n";
}

}  // namespace startup
