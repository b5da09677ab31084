// lumi.sh with the build and install tools replaced by recorders: which build folder each command
// configures with which options, what the sanitizer run hands to CTest, and what `deps` installs.
// Nothing is built or installed; the build folders go to a temporary root.
#include <gtest/gtest.h>
#include <unistd.h>
#include "tests/support/BuildPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path kScript = fs::path(buildpaths::TestDir()) / ".." / "lumi.sh";

class LumiShTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("lumi-sh-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    log = root / "calls.log";
    // cmake makes the folder it configures (so that `test` can enter it) and records the call;
    // ctest records the sanitizer settings it runs under.
    Tool("cmake", "case \"$1\" in -S) mkdir -p \"$4\";; esac; echo \"cmake $*\" >>\"$CALLS\"");
    Tool("ctest",
         "echo \"ctest ASAN_OPTIONS=${ASAN_OPTIONS:-} LSAN_OPTIONS=${LSAN_OPTIONS:-}\" "
         ">>\"$CALLS\"");
    Tool("apt-get", "echo \"apt-get $*\" >>\"$CALLS\"");
    Installed(true);
  }
  void TearDown() override { fs::remove_all(root); }

  void Tool(const std::string& name, const std::string& body) {
    fs::path p = root / "bin" / name;
    std::ofstream(p) << "#!/usr/bin/env bash\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all);
  }
  void Installed(bool all) { Tool("dpkg-query", all ? "echo 'install ok installed'" : "exit 1"); }
  // Runs `lumi.sh ARGS`; its output goes to the returned text.
  std::string Run(const std::string& args) {
    fs::path out = root / "out.txt";
    std::string cmd = "env PATH=" + (root / "bin").string() + ":$PATH CALLS=" + log.string() +
                      " LUMI_BUILD_ROOT=" + (root / "build").string() +
                      " ASAN_OPTIONS= LSAN_OPTIONS= JOBS=1 bash " + kScript.string() + " " + args +
                      " >" + out.string() + " 2>&1 </dev/null";
    lastStatus = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }

  fs::path root, log;
  int lastStatus = 0;
};

// The folder (-B) and the options (-D...) of one configure call.
struct Configure {
  std::string folder;
  std::set<std::string> options;
};
Configure Parse(const std::string& line) {
  Configure c;
  std::istringstream words(line);
  for (std::string w, last; words >> w; last = w) {
    if (last == "-B") c.folder = w;
    if (w.rfind("-D", 0) == 0) c.options.insert(w.substr(2));
  }
  return c;
}

TEST_F(LumiShTest, EachConfigurationHasAFolderOfItsOwn) {
  // The order a user may take: a run, then a build, a benchmark run and the tests.
  std::map<std::string, Configure> byCommand;
  for (const char* command : {"run", "build", "bench", "test", "build"}) {
    fs::remove(log);
    Run(command);
    auto calls = Calls("cmake -S");
    ASSERT_EQ(calls.size(), 1u) << command;
    Configure c = Parse(calls[0]);
    ASSERT_FALSE(c.folder.empty()) << calls[0];
    if (byCommand.count(command)) {
      EXPECT_EQ(byCommand[command].folder, c.folder) << command << " keeps its folder";
    }
    byCommand[command] = c;
  }
  std::map<std::string, std::string> owner;
  for (const auto& [command, c] : byCommand) {
    SCOPED_TRACE(command);
    auto [it, fresh] = owner.emplace(c.folder, command);
    EXPECT_TRUE(fresh) << command << " shares " << c.folder << " with " << it->second;
    // Every option is given, so a folder never keeps another command's cached choice.
    for (const char* option : {"LUMI_BUILD_TESTS", "LUMI_BUILD_BENCH", "LUMI_SANITIZE"}) {
      bool given = false;
      for (const auto& o : c.options) given |= o.rfind(std::string(option) + "=", 0) == 0;
      EXPECT_TRUE(given) << option;
    }
  }
  EXPECT_TRUE(byCommand["build"].options.count("LUMI_BUILD_TESTS=ON"));
  EXPECT_TRUE(byCommand["build"].options.count("LUMI_BUILD_BENCH=ON"));
  EXPECT_TRUE(byCommand["test"].options.count("LUMI_SANITIZE=ON"));
  EXPECT_TRUE(byCommand["test"].options.count("LUMI_BUILD_TESTS=ON"));
  EXPECT_TRUE(byCommand["bench"].options.count("LUMI_BUILD_BENCH=ON"));
  EXPECT_TRUE(byCommand["run"].options.count("LUMI_SANITIZE=OFF"));
}

TEST_F(LumiShTest, TheSanitizerRunDetectsLeaksWithOnlyThirdPartySuppressions) {
  Run("test");
  auto calls = Calls("ctest");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find("detect_leaks=1"), std::string::npos) << calls[0];
  EXPECT_EQ(calls[0].find("detect_leaks=0"), std::string::npos) << calls[0];
  std::string key = "suppressions=";
  size_t at = calls[0].find(key);
  ASSERT_NE(at, std::string::npos) << calls[0];
  std::string file = calls[0].substr(at + key.size());
  file = file.substr(0, file.find_first_of(": "));
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  // Each suppression names a library, never our own code, and follows a comment saying why.
  bool commented = false;
  int entries = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      commented = false;
      continue;
    }
    if (line[0] == '#') {
      commented = true;
      continue;
    }
    ++entries;
    EXPECT_EQ(line.rfind("leak:", 0), 0u) << line;
    EXPECT_TRUE(commented) << "no reason given for " << line;
    for (const char* ours : {"engine", "lumi", "Lumi", "app/", "tools/", "tests/"})
      EXPECT_EQ(line.find(ours), std::string::npos) << line;
  }
  EXPECT_GT(entries, 0);
}

TEST_F(LumiShTest, DepsInstallsWhatTheCommandsCall) {
  Installed(false);
  std::string out = Run("deps");
  // As root the list goes to apt-get, otherwise it is printed.
  std::string listed = out;
  for (const auto& line : Calls("apt-get")) listed += "\n" + line;
  for (const char* package : {"cmake", "clang-format", "libgtest-dev", "libbenchmark-dev", "curl"})
    EXPECT_NE(listed.find(std::string(" ") + package), std::string::npos) << package;
}

}  // namespace
