// The headless script command as a user runs it: exit codes and messages of failing scripts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

const std::string kLumi = std::string(LUMI_BINARY_DIR) + "/app/lumi";
const std::string kDir = std::string(LUMI_TEST_DIR) + "/engine/testing";

struct Run {
  int Code;
  std::string Output;
};

// Runs lumi with a script and returns its exit code and combined output.
Run RunScript(const std::string& script) {
  std::string data = (std::filesystem::temp_directory_path() / "lumi-script-test").string();
  std::string cmd =
      "'" + kLumi + "' --headless --script '" + script + "' --data-dir '" + data + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf;
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Temp(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path.string();
}

TEST(ScriptTest, PassingScriptExitsZero) {
  auto r = RunScript(kDir + "/hello.lumi");
  EXPECT_EQ(r.Code, 0) << r.Output;
}

TEST(ScriptTest, FailingScriptsExitOneWithAReadableMessage) {
  std::string scene = std::string(LUMI_SOURCE_DIR) + "/content/samples/hello.scene.json";
  struct Case {
    std::string script;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {kDir + "/hello.fail.lumi",
       {"hello.fail.lumi:4", "expected \"再见\", found \"欢迎来到 Lumi\""}},
      {Temp("missing-path.lumi", "load " + scene + "\ntap Canvas/Greeet\n"),
       {"missing-path.lumi:2", "no object at \"Canvas/Greeet\"", "nearest existing: \"Canvas\"",
        "Greet"}},
      {Temp("inactive.lumi", "load " + scene + "\nexpect-active Canvas/Done\n"),
       {"expected it active, found it inactive"}},
      {Temp("unknown.lumi", "load " + scene + "\njump Canvas\n"), {"unknown command \"jump\""}},
      {Temp("covered.lumi", "load " + scene + "\ntap Canvas/Done\n"), {"is not active"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto r = RunScript(c.script);
    EXPECT_EQ(r.Code, 1) << r.Output;
    for (auto& e : c.expected) EXPECT_NE(r.Output.find(e), std::string::npos) << r.Output;
  }
}

}  // namespace
