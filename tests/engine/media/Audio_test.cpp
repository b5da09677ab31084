// Sound clips decoded to PCM with exact lengths, and sources whose positions run on the frame
// clock in headless runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioLibrary.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSystem.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/reflect/SceneReader.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace engine;

namespace {

// Builds a stereo clip in memory, with two interleaved samples per frame, so the vector holds
// seconds * FREQUENCY * 2 entries. The sine runs over the sample index, not the frame index. Its
// amplitude of 8000 lies well above the threshold of 1000 that the output device test uses to tell
// sound from silence.
AudioClipRef Tone(double seconds) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * AudioClip::FREQUENCY) * 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.03));
  return AudioClip::FromSamples(std::move(samples), "tone");
}

}  // namespace

TEST(AudioClip, DecodedLengthsMatchTheFiles) {
  REQUIRE_MEDIA(media);
  struct Case {
    std::string name, path;
    double seconds, tolerance;
  };
  // WAV and OGG are sample exact; MP3 frames add up to one frame of encoder padding.
  const std::vector<Case> cases = {
      {"wav 44.1 kHz mono", media->SineWav, 1.0, 0.0},
      {"wav 22.05 kHz stereo", media->HalfSecondWav, 0.5, 1.0 / 22050},
      {"ogg", media->Ogg, 1.5, 0.002},
      {"mp3", media->Mp3, 2.0, 0.06},
  };
  // The sources differ in sample rate, yet each decoded clip must report 44100 Hz. Length has to
  // equal Frames divided by Frequency exactly, so the tolerance covers only the decoder's frame
  // count, not rounding in Length.
  for (auto& c : cases) {
    auto clip = AudioClip::FromFile(c.path);
    ASSERT_TRUE(clip) << c.name << ": " << clip.ErrorText();
    EXPECT_NEAR(clip.Value()->Length(), c.seconds, c.tolerance) << c.name;
    EXPECT_EQ(clip.Value()->Frequency(), 44100);
    EXPECT_DOUBLE_EQ(clip.Value()->Length(),
                     static_cast<double>(clip.Value()->Frames()) / clip.Value()->Frequency());
  }
  auto wav = AudioClip::FromFile(media->SineWav).Value();
  EXPECT_EQ(wav->Frames(), 44100);
  int16_t peak = 0;
  for (int16_t s : wav->Samples())
    peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
  EXPECT_GT(peak, 1000) << "the sine is there, not silence";
}

TEST(AudioClip, BadBytesGiveErrors) {
  REQUIRE_MEDIA(media);
  auto wav = mediatest::ReadBytes(media->SineWav);
  // The third case keeps the first 12 bytes, which is the RIFF header up to the WAVE tag, without
  // any format or data chunk.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"noise", std::vector<uint8_t>(300, 0x5a)},
      {"wav header only", std::vector<uint8_t>(wav.begin(), wav.begin() + 12)},
  };
  for (auto& [name, bytes] : cases) {
    auto r = AudioClip::FromEncoded(bytes.data(), bytes.size(), name);
    ASSERT_FALSE(r) << name;
    // The name passed to FromEncoded has to appear in the error, so that a failure can be traced
    // to its clip.
    EXPECT_NE(r.ErrorText().find(name), std::string::npos) << r.ErrorText();
  }
  EXPECT_FALSE(AudioClip::FromFile("/nonexistent/x.mp3"));
}

// Gives each test a source in a fresh headless engine that has already run one frame. A rig step
// is 1/60 s of virtual time, so expected positions are the number of frames divided by 60.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = rig.NewObject("Speaker")->AddComponent<AudioSource>();
    rig.Step();
  }
  void TearDown() override {
    // The time scale and the listener volume are static state that outlives the rig, so they are
    // put back for the tests that follow.
    Time::SetTimeScale(1);
    AudioListener::SetVolume(1);
  }
  mediatest::EngineRig rig;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, HeadlessRunsUseTheDummyDevice) {
  ASSERT_NE(rig.E().Get<AudioSystem>(), nullptr);
  EXPECT_TRUE(AudioDevice::IsOpen());
  EXPECT_FALSE(AudioDevice::IsReal());
}

// Follows one clip of 1 s through its life: 30 frames reach 0.5, the paused 30 add nothing, 15
// more reach 0.75 and 6 more 0.85. The last 10 frames would reach 1.017, past the end, so the
// source stops and its position goes back to 0.
TEST_F(AudioSourceTest, PositionRunsOnTheFrameClockAndStopsAtTheEnd) {
  source->SetClip(Tone(1.0));
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  rig.Step(30);
  EXPECT_NEAR(source->Time(), 0.5, 1e-3);

  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  rig.Step(30);
  EXPECT_NEAR(source->Time(), 0.5, 1e-3) << "paused: no progress";
  source->UnPause();
  rig.Step(15);
  EXPECT_NEAR(source->Time(), 0.75, 1e-3);

  // If the scale counted, these 6 frames would add 0.025 s instead of 0.1 s and the position would
  // be 0.775.
  Time::SetTimeScale(0.25f);
  rig.Step(6);
  EXPECT_NEAR(source->Time(), 0.85, 1e-3) << "sound ignores the time scale";

  rig.Step(10);
  EXPECT_FALSE(source->IsPlaying()) << "the clip ended";
  EXPECT_EQ(source->Time(), 0);
}

TEST_F(AudioSourceTest, SeekWhilePausedThenContinue) {
  source->SetClip(Tone(75.0));
  ASSERT_NEAR(source->Clip()->Length(), 75.0, 1e-9);
  source->Play();
  rig.Step(6);
  source->Pause();
  // Seeking while paused must move the position without starting the sound; UnPause then goes on
  // from 40, and 60 frames later the position is 41.
  source->SetTime(40.0);
  EXPECT_NEAR(source->Time(), 40.0, 1e-4);
  EXPECT_FALSE(source->IsPlaying());
  source->UnPause();
  rig.Step(60);
  EXPECT_NEAR(source->Time(), 41.0, 1e-3);

  // Out of range seeks are clamped: a negative time gives 0, and a time past the end gives a
  // position just short of the length, so the position stays inside the clip.
  source->SetTime(-5);
  EXPECT_EQ(source->Time(), 0);
  source->SetTime(1000);
  EXPECT_LT(source->Time(), 75.0);
  EXPECT_GT(source->Time(), 74.99);
}

TEST_F(AudioSourceTest, LoopWrapsAndStopRewinds) {
  source->SetClip(Tone(0.5));
  source->Loop = true;
  source->Play();
  // 45 frames are 0.75 s; with one pass of 0.5 s taken off, the position is 0.25. The remainder
  // has to be kept at the wrap, since restarting from 0 would lose time on clips that don't end on
  // a frame.
  rig.Step(45);  // 0.75 s
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.25, 1e-3);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
  source->Play();
  rig.Step(6);
  EXPECT_NEAR(source->Time(), 0.1, 1e-3) << "Play after Stop starts from the beginning";
}

TEST_F(AudioSourceTest, NewClipRewindsAndOneShotsKeepThePosition) {
  source->SetClip(Tone(2.0));
  source->Play();
  rig.Step(30);
  // Replacing the clip in mid-play stops the source as well as rewinding it, so a caller has to
  // call Play again.
  source->SetClip(Tone(3.0));
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);

  // IsPlaying also counts one-shots, although the source's own clip is stopped. After 12 frames
  // (0.2 s) the one-shot still sounds; after 18 (0.3 s) its 0.25 s are over.
  source->PlayOneShot(Tone(0.25));
  EXPECT_TRUE(source->IsPlaying()) << "a one-shot sounds";
  EXPECT_EQ(source->Time(), 0) << "and leaves the clip's position alone";
  rig.Step(12);
  EXPECT_TRUE(source->IsPlaying());
  rig.Step(6);
  EXPECT_FALSE(source->IsPlaying()) << "done after its 0.25 s";
  EXPECT_NEAR(source->Clip()->Length(), 3.0, 1e-9);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsAgain) {
  source->SetClip(Tone(2.0));
  source->PlayOnAwake = true;
  source->Play();
  rig.Step(30);
  // Deactivating the owner stops and rewinds at once, before another frame runs.
  source->Owner()->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
  rig.Step(5);
  // PlayOnAwake applies on each activation, not just the first. 12 frames later the position is
  // 0.2, so play began at 0 and not at the 0.5 reached earlier.
  source->Owner()->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  rig.Step(12);
  EXPECT_NEAR(source->Time(), 0.2, 1e-3);

  // A destroyed source is dropped by the system and nothing refers to it afterwards.
  Engine::Destroy(source->Owner());
  rig.Step(3);
}

TEST_F(AudioSourceTest, DecodedClipPlaysForItsLength) {
  REQUIRE_MEDIA(media);
  auto clip = AudioClip::FromFile(media->Ogg);
  ASSERT_TRUE(clip);
  source->SetClip(clip.Value());
  source->Play();
  // 89 frames fall just short of the end and 91 give 1.517 s. Both lie further from 1.5 than the 2
  // ms by which the decoded OGG may differ.
  rig.Step(89);  // 1.483 s of 1.5
  EXPECT_TRUE(source->IsPlaying());
  rig.Step(2);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioListener, VolumeIsClamped) {
  AudioListener::SetVolume(2);
  EXPECT_EQ(AudioListener::Volume(), 1);
  AudioListener::SetVolume(-1);
  EXPECT_EQ(AudioListener::Volume(), 0);
  AudioListener::SetVolume(0.5f);
  EXPECT_EQ(AudioListener::Volume(), 0.5f);
  AudioListener::SetVolume(1);
}

// With an output device (SDL's file-writing "disk" driver stands in for a sound card), sources
// play through mixer channels as well; the positions still come from the frame clock.
TEST(AudioDeviceOutput, SourcesReachARealDevice) {
  mediatest::TempDir dir;
  const std::string out = dir.File("out.raw");
  // SDL reads these variables when it opens the audio driver, so they must be set before
  // AudioDevice::Open.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  {
    // The rig has a block of its own, so the engine is gone before the output file is read below.
    mediatest::EngineRig rig;
    ASSERT_TRUE(AudioDevice::Open(true));
    if (!AudioDevice::IsReal()) {
      // GTEST_SKIP returns from the test, so the driver variable is cleared first; otherwise it
      // would stay set for later tests in this process.
      unsetenv("SDL_AUDIODRIVER");
      GTEST_SKIP() << "SDL has no disk audio driver here";
    }
    auto* source = rig.NewObject("Speaker")->AddComponent<AudioSource>();
    rig.Step();
    source->SetClip(Tone(0.5));
    source->Play();
    source->PlayOneShot(Tone(0.1), 0.5f);
    // The sleeps give the device real time to pull samples, while the positions move only with
    // rig.Step. These 20 frames are 0.33 s, so the clip has not ended when it is paused.
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      rig.Step();
    }
    source->Pause();
    source->SetTime(0.25);
    source->UnPause();
    source->Loop = true;
    for (int i = 0; i < 30; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      rig.Step();
    }
    EXPECT_TRUE(source->IsPlaying());
    // From the seek to 0.25, 30 frames add 0.5 s; the 0.75 s wrap once over the 0.5 s clip and
    // leave 0.25.
    EXPECT_NEAR(source->Time(), (0.25 + 0.5) - 0.5, 1e-3) << "looped once on the frame clock";
    source->Volume = 0.2f;
    rig.Step();
    Engine::Destroy(source->Owner());  // mid-sound: the mixer lets go of the samples first
    rig.Step();
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  auto bytes = mediatest::ReadBytes(out);
  ASSERT_GT(bytes.size(), 1000u);
  size_t loud = 0;
  // Joins two bytes, low byte first, into a signed 16-bit sample and counts those that are clearly
  // louder than silence.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (std::abs(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8))) > 1000) ++loud;
  EXPECT_GT(loud, 100u) << "the tone reached the device";
}

TEST_F(AudioSourceTest, SceneFilesNameBuiltInSoundsByPath) {
  REQUIRE_MEDIA(media);
  mediatest::TempDir root;
  std::filesystem::create_directories(root.File("sounds"));
  std::filesystem::copy_file(media->SineWav, root.File("sounds/tone.wav"));
  // The sprite library's root folder is also where sound paths are looked up, so it must be set
  // before the scene is read.
  SpriteLibrary::SetRoot(root.Path());
  nlohmann::json scene = {
      {"scene", "Sounds"},
      {"objects",
       {{{"name", "Speaker"},
         {"components",
          {{{"type", "AudioSource"}, {"Clip", "sounds/tone.wav"}, {"PlayOnAwake", true}}}}},
        {{"name", "Broken"},
         {"components", {{{"type", "AudioSource"}, {"Clip", "sounds/none.wav"}}}}}}}};
  // A missing sound is reported but does not stop the build: the scene still comes back, with one
  // error that names the path.
  auto report = SceneReader::ReadJson(scene, "sounds.scene.json", root.Path());
  ASSERT_TRUE(report.Built);
  ASSERT_EQ(report.Errors.size(), 1u);
  EXPECT_NE(report.Errors[0].find("sounds/none.wav"), std::string::npos) << report.Errors[0];
  Scene* live = rig.E().LoadSceneNow(std::move(report.Built));
  auto* speaker = live->Find("Speaker")->GetComponent<AudioSource>();
  ASSERT_TRUE(speaker && speaker->Clip());
  EXPECT_EQ(speaker->Clip()->Frames(), 44100);
  EXPECT_EQ(speaker->Clip(), AudioLibrary::Load("sounds/tone.wav").Value()) << "cached by path";
  // The codec writes the clip back as the path it was loaded from, so a scene keeps its text form
  // when it is saved.
  EXPECT_EQ(FieldCodec<AudioClipRef>::Write(speaker->Clip()), "sounds/tone.wav");
  rig.Step(30);
  EXPECT_TRUE(speaker->IsPlaying()) << "played on awake";
  EXPECT_NEAR(speaker->Time(), 0.5, 1e-3);
  // Putting the root back also empties the sound cache, as the next check shows; a clip cached
  // under the old root would otherwise answer for the same relative path under the new one.
  SpriteLibrary::SetRoot(SpriteLibrary::DefaultRoot());
  EXPECT_FALSE(AudioLibrary::IsCached("sounds/tone.wav"));
}
