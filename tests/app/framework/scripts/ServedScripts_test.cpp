// Runs every headless script named NAME.served.lumi under tests/ in the real lumi process
// against the stand-in server, as a user who logged in on an earlier run: the app starts from
// its first scene (splash, saved login, home page) and the script walks on from there through
// the pages it names. One test per script; each gets a fresh data folder and user. The scripts'
// relative `shot` files land in the build folder (shots/...).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tests/support/ProcessFixture.h"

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

class ServedScriptTest : public startup::ProcessFixture,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(ServedScriptTest, PassesFromTheFirstScene) {
  const std::string rel = GetParam();
  std::ifstream in(buildpaths::TestDir() + "/" + rel);
  ASSERT_TRUE(in) << rel;
  std::stringstream text;
  text << in.rdbuf();
  static int serial = 0;
  ++serial;
  fs::create_directories(buildpaths::BinaryDir() + "/shots");
  SaveLogin("1365555" + std::to_string(4000 + serial));
  auto lumi = Lumi();
  lumi.SetWorkingDirectory(buildpaths::BinaryDir());
  std::string name = fs::path(rel).filename().string();
  name = name.substr(0, name.size() - std::string(kSuffix).size());
  int rc = lumi.Run(name, text.str(), dataDir);
  // The app's log beside the shots, to read what it asked for and what failed.
  std::ofstream(buildpaths::BinaryDir() + "/shots/" + name + ".log") << lumi.Output();
  EXPECT_EQ(rc, 0) << rel << "\n" << lumi.Output();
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
