// Runs every headless script named NAME.served.lumi under tests/ in the real lumi process
// against the stand-in server, as a user who logged in on an earlier run: the app starts from
// its first scene (splash, saved login, home page) and the script walks on from there through
// the pages it names. One test per script; each gets a fresh data folder and user. The scripts'
// relative `shot` files land in the build folder (shots/...).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/DevServer.h"
#include "tests/support/LumiProcess.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kSuffix = ".served.lumi";

std::vector<std::string> ServedScripts() {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(buildpaths::TestDir(), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() > std::string(kSuffix).size() && name.ends_with(kSuffix))
      out.push_back(fs::relative(it->path(), buildpaths::TestDir()).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

class ServedScriptTest : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    lumi::testing::DevServer::Config config;
    config.contentDir = buildpaths::BinaryDir() + "/packages";
    server = new lumi::testing::DevServer(config);
    ASSERT_TRUE(server->Start()) << server->Error();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static lumi::testing::DevServer* server;
};
lumi::testing::DevServer* ServedScriptTest::server = nullptr;

TEST_P(ServedScriptTest, PassesFromTheFirstScene) {
  const std::string rel = GetParam();
  std::ifstream in(buildpaths::TestDir() + "/" + rel);
  ASSERT_TRUE(in) << rel;
  std::stringstream text;
  text << in.rdbuf();
  static int serial = 0;
  ++serial;
  fs::path folder = fs::temp_directory_path() /
                    ("lumi-served-" + std::to_string(::getpid()) + "-" + std::to_string(serial));
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  fs::create_directories(buildpaths::BinaryDir() + "/shots");
  // A saved login of a fresh user, as an earlier run leaves it.
  const std::string phone = "1365555" + std::to_string(4000 + serial);
  std::string token = server->CreateUser(phone);
  ASSERT_FALSE(token.empty());
  {
    engine::PrefStore store((folder / "data").string() + "/" + engine::PrefStore::FILE_NAME);
    ASSERT_TRUE(store.SetString("MyUserAutomaticLogin",
                                R"({"Token":")" + token + R"(","Phone":")" + phone + R"("})"));
    ASSERT_TRUE(store.SetInt("MyUserStatement", 1));
  }
  startup::LumiProcess lumi(folder.string(),
                            {{"LUMI_API_BASE", server->BaseUrl()},
                             {"LUMI_CONTENT_BASE", server->BaseUrl()},
                             {"LUMI_FALLBACK_CONTENT_BASE", server->FallbackContentBase()},
                             {"LUMI_LOG_BASE", server->BaseUrl()},
                             {"XDG_CONFIG_HOME", (folder / "config").string()}});
  lumi.SetWorkingDirectory(buildpaths::BinaryDir());
  std::string name = fs::path(rel).filename().string();
  name = name.substr(0, name.size() - std::string(kSuffix).size());
  int rc = lumi.Run(name, text.str(), (folder / "data").string());
  EXPECT_EQ(rc, 0) << rel << "\n" << lumi.Output();
  fs::remove_all(folder);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string n = info.param.substr(0, info.param.size() - std::string(kSuffix).size());
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ServedScriptTest, ::testing::ValuesIn(ServedScripts()), TestName);
// No served scripts is no failure of this program.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServedScriptTest);

}  // namespace
