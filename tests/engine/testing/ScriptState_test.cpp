// The seed and now commands, run in-process on a probe that draws dice and shows the date: the
// same seed and moment give the same dump, another seed other draws, and the date moves on with
// the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/testing/Driver.h"
#include "engine/testing/ScriptRunner.h"

namespace engine {
namespace {

class DrawProbe : public Component {
 public:
  std::string Text;  // the dump shows it
  void OnStart() override {
    for (int i = 0; i < 8; ++i) _draws += std::to_string(Random::RangeInclusive(1, 6));
    Show();
  }
  void OnUpdate() override { Show(); }

 private:
  void Show() {
    DateTime d = LocalTime::Now();
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", d.Year, d.Month, d.Day, d.Hour,
                  d.Minute);
    Text = _draws + " " + date;
  }
  std::string _draws;
};

LUMI_COMPONENT(DrawProbe) {
  t.Field("Text", &DrawProbe::Text);
}

struct Outcome {
  bool Passed;
  std::string Output;
};

// Runs a script in a fresh engine over a scene holding one probe.
Outcome RunProbe(const std::string& script) {
  auto dir = std::filesystem::temp_directory_path() / "lumi-script-state";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "probe.scene.json")
      << R"({"scene": "Probe", "objects": [{"name": "Dice", "components": [{"type": "DrawProbe"}]}]})";
  std::ostringstream out;
  Outcome o;
  {
    Driver driver;
    ScriptRunner runner(driver, out);
    auto r = runner.RunText(script, "probe.lumi", dir.string());
    o.Passed = static_cast<bool>(r);
    if (!r) out << r.ErrorText();
  }
  LocalTime::Follow();
  o.Output = out.str();
  return o;
}

TEST(ScriptStateTest, SameSeedAndMomentGiveTheSameDump) {
  const std::string script =
      "seed 42\nnow \"2030-01-02 03:04\"\nload probe.scene.json\nframes 2\ndump\nwait 61\ndump\n";
  Outcome first = RunProbe(script);
  Outcome second = RunProbe(script);
  ASSERT_TRUE(first.Passed) << first.Output;
  ASSERT_TRUE(second.Passed) << second.Output;
  EXPECT_EQ(first.Output, second.Output);
  EXPECT_NE(first.Output.find(" 2030-01-02 03:04\""), std::string::npos) << first.Output;
  EXPECT_NE(first.Output.find(" 2030-01-02 03:05\""), std::string::npos)
      << "the fixed clock moves on with virtual time: " << first.Output;

  Outcome other = RunProbe(
      "seed 43\nnow \"2030-01-02 03:04\"\nload probe.scene.json\nframes 2\n"
      "dump\nwait 61\ndump\n");
  ASSERT_TRUE(other.Passed) << other.Output;
  EXPECT_NE(other.Output, first.Output) << "another seed draws other dice";
}

TEST(ScriptStateTest, ASeedSetLaterRepeatsFromThere) {
  // The seed line may come after the load: draws made after it repeat.
  const std::string script =
      "now 2030-01-02 03:04\nload probe.scene.json\nseed 9\nload probe.scene.json\nframes 2\n"
      "dump\n";
  Outcome a = RunProbe(script);
  Outcome b = RunProbe(script);
  ASSERT_TRUE(a.Passed) << a.Output;
  EXPECT_EQ(a.Output, b.Output);
}

}  // namespace
}  // namespace engine
