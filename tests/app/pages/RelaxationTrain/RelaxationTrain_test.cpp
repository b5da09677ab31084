// The relaxation page against the stand-in server: the course from the hub or "米字操", its video
// and its sound never playing together, the slider and time text following the sound without
// seeking it, seeks while paused and clamped to the clip, and a sound turned off during its first
// load that stays off.
#include <gtest/gtest.h>

#include "app/framework/config/GameStatic.h"
#include "app/pages/RelaxationTrain/RelaxationTrainView.h"
#include "engine/media/VideoPlayer.h"
#include "tests/support/PageFixture.h"

namespace {

constexpr const char* VIDEO = "Canvas/VideoPanel/Video";
constexpr const char* TOGGLE = "Canvas/AudioPanel/ToggleAudio";
constexpr const char* SLIDER = "Canvas/AudioPanel/SliderAudio";
constexpr const char* TIME = "Canvas/AudioPanel/TextTime";

class RelaxationTrainTest : public pagetest::PageFixture {
 protected:
  void Open(const AbsentString& course) {
    StartApp("LoginRegister");
    GameStatic::CourseName = course;
    AssetPackageRequest::Instance->UpdatePackage("RelaxationTrain");
    ASSERT_TRUE(RunUntil([&] { return OnScene("RelaxationTrain"); }, 60));
    ASSERT_TRUE(RunUntil([&] { return Player()->IsPrepared(); }, 60)) << "the video never came";
  }
  RelaxationTrainView* View() { return Object("Canvas")->GetComponent<RelaxationTrainView>(); }
  engine::VideoPlayer* Player() { return Object(VIDEO)->GetComponent<engine::VideoPlayer>(); }
  engine::AudioSource* Sound() {
    return Object("Canvas/AudioPanel")->GetComponent<engine::AudioSource>();
  }
  engine::Slider* Slider() { return Object(SLIDER)->GetComponent<engine::Slider>(); }
  engine::Toggle* Toggle() { return ToggleAt(TOGGLE); }
  // Turns the sound on as a tap would and runs until it plays.
  void SoundOn() {
    Toggle()->SetIsOn(true);
    ASSERT_TRUE(RunUntil([&] { return Sound()->IsPlaying() && !View()->IsAudioLoading(); }, 60))
        << "the sound never played";
  }
};

TEST_F(RelaxationTrainTest, WithoutAChosenCourseThePagePlaysMiZiCao) {
  Open(std::nullopt);
  EXPECT_EQ(View()->NameUrl(), "米字操");
  EXPECT_EQ(Player()->Source(), RelaxationTrainView::VideoAddress("米字操"));
  EXPECT_TRUE(Active("Canvas/Courses/米字操/Selected"));
  EXPECT_FALSE(Active("Canvas/Courses/眼保健操/Selected"));
  // Only the video loads on opening, and it waits for its play button.
  EXPECT_FALSE(Sound()->Clip());
  EXPECT_FALSE(Player()->IsPlaying());
  EXPECT_TRUE(Active("Canvas/VideoPanel/Play"));
  EXPECT_EQ(TextOf(TIME), "00:00/00:00");
}

TEST_F(RelaxationTrainTest, TheCourseFromTheHubAndAnotherFromTheList) {
  Open(std::string("眼保健操"));
  EXPECT_EQ(Player()->Source(), RelaxationTrainView::VideoAddress("眼保健操"));
  EXPECT_TRUE(Active("Canvas/Courses/眼保健操/Selected"));
  EXPECT_FALSE(Active("Canvas/Courses/米字操/Selected"));
  ASSERT_TRUE(PressAndOpen("Canvas/Courses/远眺放松", "RelaxationTrain"));
  ASSERT_TRUE(RunUntil([&] { return Player()->IsPrepared(); }, 60));
  EXPECT_EQ(View()->NameUrl(), "远眺放松");
  EXPECT_EQ(Player()->Source(), RelaxationTrainView::VideoAddress("远眺放松"));
  EXPECT_TRUE(Active("Canvas/Courses/远眺放松/Selected"));
}

TEST_F(RelaxationTrainTest, TheSoundDrivesTheSliderAndTimeTextWithoutSeekingItself) {
  Open(std::string("米字操"));
  int seeks = 0;
  Slider()->OnValueChanged.AddListener([&] { ++seeks; });
  SoundOn();
  const double length = Sound()->Clip()->Length();
  EXPECT_GT(length, 5);
  EXPECT_FLOAT_EQ(Slider()->MaxValue, static_cast<float>(length));
  Advance(2);
  const double at = Sound()->Time();
  EXPECT_NEAR(at, 2, 0.2);
  EXPECT_FLOAT_EQ(Slider()->GetValue(), static_cast<float>(at));
  EXPECT_EQ(TextOf(TIME), RelaxationTrainView::TimeText(Slider()->GetValue(), Slider()->MaxValue));
  EXPECT_EQ(TextOf(TIME).substr(0, 6), "00:02/");
  EXPECT_EQ(seeks, 0) << "following the sound raised the slider's own seek handler";
}

TEST_F(RelaxationTrainTest, SeekingWhilePausedThenResumingFromThere) {
  Open(std::string("米字操"));
  SoundOn();
  Toggle()->SetIsOn(false);
  EXPECT_FALSE(Sound()->IsPlaying());
  Slider()->SetValue(5);
  EXPECT_NEAR(Sound()->Time(), 5, 0.01);
  EXPECT_EQ(TextOf(TIME).substr(0, 6), "00:05/");
  Advance(1);
  EXPECT_NEAR(Sound()->Time(), 5, 0.01) << "a paused sound moved";

  Toggle()->SetIsOn(true);
  ASSERT_TRUE(RunUntil([&] { return Sound()->IsPlaying() && !View()->IsAudioLoading(); }, 60));
  Advance(1);
  EXPECT_NEAR(Sound()->Time(), 6, 0.3) << "the sound did not go on from the slider";

  // A slider whose maximum lies past the clip (a stale one) still seeks inside the clip.
  const double length = Sound()->Clip()->Length();
  Slider()->MaxValue = static_cast<float>(length + 100);
  Slider()->SetValue(static_cast<float>(length + 50));
  EXPECT_LE(Sound()->Time(), length);
  EXPECT_GT(Sound()->Time(), length - 0.1);
}

TEST_F(RelaxationTrainTest, VideoAndSoundNeverPlayTogether) {
  Open(std::string("米字操"));
  SoundOn();
  // The video's own play control: the sound pauses and the toggle goes off.
  Press("Canvas/VideoPanel/Play");
  ASSERT_TRUE(RunUntil([&] { return Player()->IsPlaying(); }, 30));
  Advance(1.5);
  // The pictures keep up with the clock.
  EXPECT_NEAR(Player()->PictureTime(), Player()->Time(), 0.1);
  EXPECT_GT(Player()->Time(), 1.4);
  EXPECT_FALSE(Sound()->IsPlaying());
  EXPECT_FALSE(Toggle()->GetIsOn());
  const double paused = Sound()->Time();
  // The toggle: the video pauses, the sound goes on where it stood.
  Toggle()->SetIsOn(true);
  ASSERT_TRUE(RunUntil([&] { return Sound()->IsPlaying() && !View()->IsAudioLoading(); }, 60));
  Frames(2);
  EXPECT_FALSE(Player()->IsPlaying());
  EXPECT_TRUE(Active("Canvas/VideoPanel/Play"));
  EXPECT_NEAR(Sound()->Time(), paused, 0.3);
}

TEST_F(RelaxationTrainTest, ASoundTurnedOffDuringItsFirstLoadStaysOff) {
  Open(std::string("米字操"));
  Toggle()->SetIsOn(true);
  Toggle()->SetIsOn(false);
  ASSERT_TRUE(View()->IsAudioLoading() || Sound()->Clip() == nullptr);
  ASSERT_TRUE(RunUntil([&] { return !View()->IsAudioLoading() && Sound()->Clip(); }, 60));
  Advance(1);
  EXPECT_FALSE(Sound()->IsPlaying()) << "the sound played although it was turned off";
  EXPECT_FALSE(Toggle()->GetIsOn());
  EXPECT_FLOAT_EQ(Slider()->MaxValue, static_cast<float>(Sound()->Clip()->Length()));

  // On, off and on again while it loads: one load (one fetch and one background download of the
  // clip), and it plays when it is in.
  ASSERT_TRUE(PressAndOpen("Canvas/Courses/眼保健操", "RelaxationTrain"));
  const std::string clip = "/QelShuXue/AudioPlayer/Relaxation/眼保健操.mp3";
  const int before = server->Hits(clip);
  Toggle()->SetIsOn(true);
  Toggle()->SetIsOn(false);
  Toggle()->SetIsOn(true);
  ASSERT_TRUE(RunUntil([&] { return !View()->IsAudioLoading() && Sound()->Clip(); }, 60));
  Advance(0.5);
  EXPECT_TRUE(Sound()->IsPlaying());
  EXPECT_EQ(server->Hits(clip) - before, 2) << "the clip was loaded more than once";
}

}  // namespace
