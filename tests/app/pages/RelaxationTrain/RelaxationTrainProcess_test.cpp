// The relaxation lessons in the real lumi process, headless, with a saved login against the
// stand-in server: from the eye-care hub to its course, another course from the page's list, the
// sound played, sought, paused and resumed. Screenshots go to the build folder's page-shots/.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/framework/tools/TimeUtility.h"
#include "engine/media/AudioClip.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ProcessFixture.h"

namespace {

namespace fs = std::filesystem;
const std::string kShots = buildpaths::BinaryDir() + "/page-shots";

class RelaxationTrainProcess : public startup::ProcessFixture {};

TEST_F(RelaxationTrainProcess, PlayACourseSeekPauseAndResume) {
  // The served clip's length, as the page shows it.
  auto clip = engine::AudioClip::FromFile(buildpaths::BinaryDir() +
                                          "/packages/AudioPlayer/Relaxation/米字操.mp3");
  ASSERT_TRUE(clip) << clip.ErrorText();
  const std::string length =
      UtilityTool::TimeUtility::TimeOfMs1(static_cast<float>(clip.Value()->Length()));
  ASSERT_GT(clip.Value()->Length(), 12);

  fs::create_directories(kShots);
  SaveLogin("13655554002");
  const std::string toggle = "Canvas/AudioPanel/ToggleAudio";
  const std::string slider = "Canvas/AudioPanel/SliderAudio";
  const std::string time = "Canvas/AudioPanel/TextTime";
  std::string script =
      Reach("Canvas/HomePage/TabBar") + "tap Canvas/HomePage/Entries/EyeCare\n" +
      Reach("Canvas/ConditionPanel") + "tap Canvas/ConditionPanel/Panel/Buttons/Close\n" +
      "tap Canvas/Entries/RelaxationTrain\n" + Reach("Canvas/AudioPanel") +
      "expect-active Canvas/Courses/眼保健操/Selected\n"
      "tap Canvas/Courses/米字操\n" +
      Reach("Canvas/AudioPanel") + "expect-active Canvas/Courses/米字操/Selected\n" +
      "wait-for Canvas/VideoPanel/Play 30\n"
      "shot " +
      kShots +
      "/relaxation.png\n"
      // Play the sound, then seek to 10 s.
      "tap " +
      toggle +
      "\nwait 2\n"
      "expect-field " +
      toggle +
      " Toggle IsOn true\n"
      "set " +
      slider +
      " Slider Value 10\n"
      "expect-text " +
      time + " 00:10/" + length +
      "\n"
      "shot " +
      kShots +
      "/relaxation-playing.png\n"
      // Pause: the position stands.
      "tap " +
      toggle +
      "\nwait 1.5\n"
      "expect-field " +
      toggle +
      " Toggle IsOn false\n"
      "expect-text " +
      time + " 00:10/" + length +
      "\n"
      // Resume from there.
      "tap " +
      toggle +
      "\nwait 1.5\n"
      "expect-field " +
      toggle +
      " Toggle IsOn true\n"
      "expect-text " +
      time + " 00:11/" + length +
      "\n"
      // The video's play control pauses the sound.
      "tap Canvas/VideoPanel/Play\nwait 1\n"
      "expect-field " +
      toggle +
      " Toggle IsOn false\n"
      "shot " +
      kShots +
      "/relaxation-video.png\n"
      "tap Canvas/Back\n" +
      Reach("Canvas/Entries");
  auto lumi = Lumi();
  int rc = lumi.Run("relaxation", script, dataDir);
  ASSERT_EQ(rc, 0) << lumi.Output();
  for (const char* name : {"relaxation.png", "relaxation-playing.png", "relaxation-video.png"})
    EXPECT_TRUE(fs::exists(kShots + "/" + name)) << name;
  EXPECT_EQ(server->Hits("/QelShuXue/AudioPlayer/Relaxation/眼保健操.mp3"), 0)
      << "the sound loaded before its toggle was turned on";
}

}  // namespace
