// The headless script command as a user runs it: exit codes and messages of failing scripts.
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Runs the built lumi program through the shell and judges it by its exit code and its text.
// RunScript builds the command line and collects the output, and Temp writes the short scripts
// that have no file of their own. The codes seen here are 0 for a passing script, 1 for a script
// that fails at one of its lines and 2 for switches refused before the start.
const std::string kLumi = buildpaths::BinaryDir() + "/app/lumi";
const std::string kDir = buildpaths::TestDir() + "/engine/testing";

// Code is -1 when there was no normal exit, which keeps a command that could not be run apart from
// the codes lumi returns.
struct Run {
  int Code;
  std::string Output;
};

// Runs lumi with a script (and extra switches) and returns its exit code and combined output.
Run RunScript(const std::string& script, const std::string& switches = "",
              const std::string& dataName = "lumi-script-test", bool withLog = true) {
  std::string data = (std::filesystem::temp_directory_path() / dataName).string();
  // Paths are put in single quotes, so they must not contain one. The switches go to the shell as
  // they are, so one string can carry several, and the caller quotes values with spaces.
  std::string cmd = "'" + kLumi + "' --headless --script '" + script + "' --data-dir '" + data +
                    "' " + switches + (withLog ? " 2>&1" : " 2>/dev/null");
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  // A line longer than 511 characters arrives in pieces, which the appending joins again.
  std::array<char, 512> buf;
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  // Closing waits for the command to end, so it comes after the output is read to its end. The -1
  // for a failed popen has its low seven bits set, so WIFEXITED is false for it and Code becomes
  // -1 as well.
  int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Temp(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / name;
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // lumi opens it. A file of the same name is overwritten, so scripts prepared together need
  // different names.
  std::ofstream(path) << text;
  return path.string();
}

TEST(ScriptTest, PassingScriptExitsZero) {
  auto r = RunScript(kDir + "/hello.lumi");
  EXPECT_EQ(r.Code, 0) << r.Output;
}

TEST(ScriptTest, FailingScriptsExitOneWithAReadableMessage) {
  std::string scene = buildpaths::SourceDir() + "/content/samples/hello.scene.json";
  struct Case {
    std::string script;
    // Each piece is searched for by itself, in no order. In the misspelt path case, "Greet" does
    // not occur in "Greeet", so finding it shows that the message names the near match and does
    // not just echo the path.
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
  // The state commands, each in a script meant to fail at its line.
  const std::string state = kDir + "/state/";
  const std::string opener = buildpaths::TestDir() + "/app/framework/startup/opener/";
  std::vector<Case> stateCases = {
      {state + "expect-field.fail.lumi",
       {"expect-field.fail.lumi:3", "expected Slider.Value 6, found 5"}},
      {state + "set.fail.lumi", {"set.fail.lumi:3", "Value takes a number, not \"loud\""}},
      {state + "pref-set.fail.lumi", {"pref-set.fail.lumi:3", "pref-set needs KEY VALUE"}},
      {state + "pref-expect.fail.lumi",
       {"pref-expect.fail.lumi:4", "expected ScriptWord 7, found string \"seven\""}},
      {state + "pref-absent.fail.lumi",
       {"pref-absent.fail.lumi:4", "expected no preference ScriptLevel, found int 3"}},
      {state + "seed.fail.lumi", {"seed.fail.lumi:3", "seed needs a whole number"}},
      {state + "now.fail.lumi",
       {"now.fail.lumi:3",
        "now needs a local date and time \"YYYY-MM-DD HH:MM\", not "
        "\"2030-02-30 10:00\""}},
      {opener + "expect-opened.fail.lumi",
       {"expect-opened.fail.lumi:3",
        "expected \"https://www.example.com/\" opened, found nothing opened"}},
      {Temp("field-missing.lumi",
            "load " + scene + "\nexpect-field Canvas/Title Text Colour red\n"),
       {"Text has no field Colour"}},
      {Temp("set-missing.lumi", "load " + scene + "\nset Canvas/Title Slider Value 3\n"),
       {"\"Canvas/Title\" has no Slider"}},
  };
  cases.insert(cases.end(), stateCases.begin(), stateCases.end());
  // The checks inside are EXPECTs, so one failing script does not keep the later ones from
  // running.
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto r = RunScript(c.script);
    EXPECT_EQ(r.Code, 1) << r.Output;
    for (auto& e : c.expected) EXPECT_NE(r.Output.find(e), std::string::npos) << r.Output;
  }
}

// The app's own start (its first scene, the network failing as no server is set) twice from a
// clean data folder with the same clock and seed: the same tree frame for frame.
TEST(ScriptTest, SameSeedAndClockGiveTheSameDump) {
  std::string script = Temp("repeat.lumi", "wait 1\ndump\nwait 5\ndump\n");
  // The inner quotes keep the date and the time together as one argument for the shell.
  std::string switches = "--seed 11 --now '2030-01-02 03:04'";
  std::vector<std::string> dumps;
  for (int i = 0; i < 2; ++i) {
    std::string name = "lumi-script-repeat-" + std::to_string(i);
    // Data left by an earlier test run would change the start, so each of the two folders is
    // removed first.
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / name);
    // The last argument drops the error stream, so log lines sent there cannot make the two dumps
    // differ.
    auto r = RunScript(script, switches, name, false);
    ASSERT_EQ(r.Code, 0) << r.Output;
    // Must hold before the next line: substr throws when find returns npos. What is printed before
    // the first "scene " is cut off and not compared.
    ASSERT_NE(r.Output.find("scene "), std::string::npos) << r.Output;
    dumps.push_back(r.Output.substr(r.Output.find("scene ")));
  }
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(ScriptTest, MalformedClockOrSeedStopsBeforeTheStart) {
  // This script passes without switches, as the first test shows, so code 2 here comes from the
  // switch alone.
  std::string script = kDir + "/hello.lumi";
  // The values fail in different ways: a day February does not have, a word in place of a date, a
  // negative number, and digits followed by a letter.
  for (auto [switches, message] :
       {std::pair{"--now '2030-02-30 10:00'", "--now needs a local date and time"},
        std::pair{"--now tomorrow", "--now needs a local date and time"},
        std::pair{"--seed -1", "--seed needs a whole number"},
        std::pair{"--seed 12x", "--seed needs a whole number"}}) {
    auto r = RunScript(script, switches);
    EXPECT_EQ(r.Code, 2) << switches << ": " << r.Output;
    EXPECT_NE(r.Output.find(message), std::string::npos) << r.Output;
  }
}

}  // namespace
