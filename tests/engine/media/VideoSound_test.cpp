// A video's sound track plays with its pictures. The clip, made here by ffmpeg, holds 10 s of a
// grey picture and a tone that rises by 100 Hz each second (400 Hz in second 0, 500 Hz in 1...),
// so the sound handed to the mixer tells which second it belongs to. On the dummy audio driver
// every position is on the virtual clock: the figures hold on any machine.
#include <cmath>

#include "engine/media/AudioClip.h"
#include "tests/engine/media/VideoTestFixture.h"

namespace mediatest {
namespace {

constexpr double SYNC = 0.050;  // the largest gap allowed between sound and picture, seconds

// The clip, made once per test program; "" when ffmpeg could not make it.
const std::string& ToneClip(std::string* whyNot) {
  static TempDir dir;
  static std::string path = [] {
    std::string p = dir.File("tones.mp4");
    int code = RunProgram({"ffmpeg",    "-hide_banner",
                           "-nostdin",  "-y",
                           "-loglevel", "error",
                           "-f",        "lavfi",
                           "-i",        "color=c=0x808080:s=64x48:r=25:d=10",
                           "-f",        "lavfi",
                           "-i",        "aevalsrc=0.5*sin(2*PI*(400+100*floor(t))*t):s=44100:d=10",
                           "-c:v",      "mpeg4",
                           "-c:a",      "aac",
                           "-shortest", p},
                          dir.File("ffmpeg.log"));
    return code == 0 ? p : std::string();
  }();
  if (path.empty() && whyNot) *whyNot = "ffmpeg could not make the tone clip";
  return path;
}

// The second a piece of the clip's sound belongs to, from its pitch (zero crossings of the left
// channel); -1 when the piece is too short to tell.
int SecondOfTone(const std::vector<int16_t>& samples) {
  const size_t frames = samples.size() / 2;
  if (frames < 400) return -1;
  int crossings = 0;
  for (size_t i = 1; i < frames; ++i)
    if ((samples[2 * (i - 1)] < 0) != (samples[2 * i] < 0)) ++crossings;
  const double hz = crossings / 2.0 / (static_cast<double>(frames) / AudioClip::FREQUENCY);
  return static_cast<int>(std::lround((hz - 400) / 100));
}

class VideoSoundTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    player->SoundChanged = [this](VideoPlayer&, const std::vector<int16_t>& s) { last = s; };
  }
  // One frame of virtual time once the decoder has the next frame's pictures and sound (real
  // time only waits for the worker; the positions never depend on it).
  void Frame() {
    for (int i = 0; i < 2000 && player->IsPrepared() && player->Buffered() < 1.0 / 60; ++i)
      std::this_thread::sleep_for(1ms);
    last.clear();
    rig.Step();
  }
  // Plays `frames` frames, checking each one: the sound within SYNC of the picture, and what was
  // handed to the mixer this frame of the picture's second (away from the changes of tone).
  void PlayChecked(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      const double picture = player->PictureTime(), sound = player->SoundTime();
      worst = std::max(worst, std::fabs(sound - picture));
      ASSERT_LE(std::fabs(sound - picture), SYNC) << "at " << player->Time() << " s";
      const double inSecond = sound - std::floor(sound);
      const int second = SecondOfTone(last);
      if (second >= 0 && inSecond > 0.06 && inSecond < 0.94) {
        ++toneChecks;
        ASSERT_EQ(second, static_cast<int>(std::floor(picture)))
            << "the tone heard at " << sound << " s is of another second than the picture";
      }
    }
  }
  std::vector<int16_t> last;
  double worst = 0;
  int toneChecks = 0;
};

TEST_F(VideoSoundTest, SoundFollowsThePictureOverTenSeconds) {
  std::string whyNot;
  const std::string& clip = ToneClip(&whyNot);
  if (clip.empty()) GTEST_SKIP() << whyNot;
  player->PlayOnPrepared = true;
  player->SetSource(clip);
  ASSERT_TRUE(WaitPrepared());
  ASSERT_TRUE(player->HasSound());
  PlayChecked(590);
  EXPECT_GT(toneChecks, 400) << "the tone was checked through the ten seconds";
  EXPECT_NEAR(player->SoundTime(), 590 / 60.0, SYNC);
  RecordProperty("worst_gap_ms", std::to_string(static_cast<int>(worst * 1000 + 0.5)));
  std::printf("sound to picture over 10 s: worst %.1f ms in %d checked frames\n", worst * 1000,
              toneChecks);
}

TEST_F(VideoSoundTest, PauseAndSeekKeepSoundAndPictureTogether) {
  std::string whyNot;
  const std::string& clip = ToneClip(&whyNot);
  if (clip.empty()) GTEST_SKIP() << whyNot;
  player->PlayOnPrepared = true;
  player->SetSource(clip);
  ASSERT_TRUE(WaitPrepared());
  PlayChecked(75);  // 1.25 s

  // Paused, neither moves and no sound is handed on; playing again goes on together.
  player->Pause();
  const double soundAtPause = player->SoundTime(), timeAtPause = player->Time();
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_TRUE(last.empty()) << "no sound while paused";
  }
  EXPECT_DOUBLE_EQ(player->SoundTime(), soundAtPause);
  EXPECT_DOUBLE_EQ(player->Time(), timeAtPause);
  player->Play();
  PlayChecked(40);

  // Forwards into second 7, then back into second 2: the tone is of the new place at once.
  for (double target : {7.3, 2.2}) {
    SCOPED_TRACE(target);
    player->SetTime(target);
    EXPECT_DOUBLE_EQ(player->SoundTime(), target);
    for (int i = 0; i < 2000 && player->Buffered() < 0.1; ++i) std::this_thread::sleep_for(1ms);
    PlayChecked(30);
    EXPECT_NEAR(player->SoundTime(), target + 0.5, SYNC);
  }

  // A seek while paused moves the sound with the picture; stop drops it.
  player->Pause();
  player->SetTime(5.5);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_DOUBLE_EQ(player->SoundTime(), 5.5);
  EXPECT_NEAR(player->PictureTime(), 5.5, 0.04);
  player->Play();
  PlayChecked(30);
  player->Stop();
  EXPECT_EQ(player->SoundTime(), 0);
  EXPECT_FALSE(player->HasSound());
}

TEST_F(VideoSoundTest, ASilentVideoHasNoSound) {
  REQUIRE_MEDIA(media);
  player->PlayOnPrepared = true;
  player->SetSource(media->Video);
  ASSERT_TRUE(WaitPrepared());
  PlayFrames(10);
  EXPECT_FALSE(player->HasSound());
  EXPECT_EQ(player->SoundTime(), 0);
  EXPECT_NEAR(player->Time(), 10 / 60.0, 1e-4) << "the pictures play on their own";
}

}  // namespace
}  // namespace mediatest
