// A tool's command line read from a table of switches: values, repeatable values, flags and
// callbacks in the order given, and the first fault named and ending the reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CommandLine.h"

namespace engine {
namespace {

struct Parsed {
  std::string Dir = "unset", Font = "default";
  std::vector<std::string> Packages;
  bool Quiet = false;
  int Jobs = 0;
  std::vector<std::string> Order;  // what the callbacks saw, in order
};

bool ParseInto(const std::vector<std::string>& args, Parsed& p, std::string& error) {
  std::vector<std::string> words = {"tool"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  CommandLine line;
  line.Value("--dir", p.Dir)
      .Value("--font", p.Font)
      .List("--package", p.Packages)
      .Flag("--quiet", p.Quiet)
      .Value("--jobs",
             [&p](const std::string& v, std::string& fault) {
               p.Order.push_back("jobs " + v);
               p.Jobs = std::atoi(v.c_str());
               if (p.Jobs >= 1 && p.Jobs <= 64) return true;
               fault = "--jobs takes 1 to 64";
               return false;
             })
      .Flag("--mark", [&p] { p.Order.push_back("mark"); });
  return line.Parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLineTest, SwitchesAreReadInOrderAndTheFirstFaultEndsTheReading) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // "" : read without a fault
    std::string dir, font;
    std::vector<std::string> packages;
    bool quiet;
    std::vector<std::string> order;
  } cases[] = {
      {{}, "", "unset", "default", {}, false, {}},
      {{"--dir", "a", "--quiet", "--font", "f.ttc"}, "", "a", "f.ttc", {}, true, {}},
      // The last value wins; a repeatable switch keeps every value, in order.
      {{"--dir", "a", "--dir", "b", "--package", "P", "--package", "Q"},
       "",
       "b",
       "default",
       {"P", "Q"},
       false,
       {}},
      // A value is the next word whatever it looks like.
      {{"--dir", "--quiet"}, "", "--quiet", "default", {}, false, {}},
      {{"--mark", "--jobs", "3", "--mark"},
       "",
       "unset",
       "default",
       {},
       false,
       {"mark", "jobs 3", "mark"}},
      // Faults: what came before stays read, nothing after is.
      {{"--dir", "a", "--font"}, "--font needs a value", "a", "default", {}, false, {}},
      {{"--quiet", "--colour", "red", "--dir", "b"},
       "unknown argument --colour",
       "unset",
       "default",
       {},
       true,
       {}},
      {{"--jobs", "0", "--bogus"},
       "--jobs takes 1 to 64",
       "unset",
       "default",
       {},
       false,
       {"jobs 0"}},
      {{"--mark", "--jobs"}, "--jobs needs a value", "unset", "default", {}, false, {"mark"}},
      // A flag takes no value: the word after it is read as a switch.
      {{"--quiet", "yes"}, "unknown argument yes", "unset", "default", {}, true, {}},
      // Names match whole: no prefixes, no "=" forms.
      {{"--di", "a"}, "unknown argument --di", "unset", "default", {}, false, {}},
      {{"--dir=a"}, "unknown argument --dir=a", "unset", "default", {}, false, {}},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    Parsed p;
    std::string error;
    bool ok = ParseInto(c.args, p, error);
    EXPECT_EQ(ok, c.error.empty());
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(p.Dir, c.dir);
    EXPECT_EQ(p.Font, c.font);
    EXPECT_EQ(p.Packages, c.packages);
    EXPECT_EQ(p.Quiet, c.quiet);
    EXPECT_EQ(p.Order, c.order);
  }
}

}  // namespace
}  // namespace engine
