// The video player on local files: prepared and error events on the frame loop, playback on
// the virtual clock, seeking, looping, and the sources it refuses.
#include "tests/engine/media/VideoTestFixture.h"

using namespace engine;
using namespace std::chrono_literals;
using mediatest::Difference;
using mediatest::VideoTest;

// Nothing asks for playback here, so preparing has to deliver the length, the size and a first
// picture while the clock of the video stays at zero.
TEST_F(VideoTest, PreparedGivesLengthSizeAndTheFirstPicture) {
  REQUIRE_MEDIA(media);
  player->SetSource(media->Video);
  EXPECT_TRUE(player->IsPreparing());
  ASSERT_TRUE(WaitPrepared()) << (errors.empty() ? "timeout" : errors[0].Message);
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_FALSE(player->IsPlaying()) << "prepared, not started";
  EXPECT_NEAR(player->Length(), 2.0, 0.05);
  EXPECT_EQ(player->FrameSize(), Vec2(160, 120));
  ASSERT_TRUE(player->Output());
  Texture* expected = Picture(media->VideoFirstPng);
  ASSERT_TRUE(expected);
  auto [mean, most] = Difference(*player->Output(), *expected);
  // The limit is on the mean, which tolerates a few pixels that decode differently; the largest
  // difference is printed as a hint when the test fails.
  EXPECT_LT(mean, 3.0) << "the first picture matches ffmpeg's (largest difference " << most << ")";
  PlayFrames(10);
  EXPECT_EQ(player->Time(), 0) << "time stands while not playing";
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(errors.empty());
}

// Times are counted in frames from the prepared event: 30 frames are 0.5 s, 90 are 1.5 s, and 130
// are about 2.17 s, which is past the two-second end. Finished must therefore still be 0 after 90
// frames and exactly 1 after 130.
TEST_F(VideoTest, PlaysOnTheVirtualClockToTheEnd) {
  REQUIRE_MEDIA(media);
  int pictures = 0;
  player->FrameChanged = [&](VideoPlayer&) { ++pictures; };
  player->PlayOnPrepared = true;
  player->SetSource(media->Video);
  ASSERT_TRUE(WaitPrepared());
  EXPECT_TRUE(player->IsPlaying());
  // Read before any frame is played, so that a higher number later proves the texture was written
  // again.
  const uint64_t version = player->Output()->Version();
  PlayFrames(30);
  EXPECT_NEAR(player->Time(), 0.5, 1e-4) << "thirty frames of 1/60 s";
  EXPECT_GT(player->Output()->Version(), version) << "new pictures arrived";
  PlayFrames(60);
  EXPECT_NEAR(player->Time(), 1.5, 1e-4);
  EXPECT_EQ(finished, 0);
  PlayFrames(40);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(player->IsPlaying());
  // The clock stops at the length itself and does not keep the 0.17 s of overshoot.
  EXPECT_DOUBLE_EQ(player->Time(), player->Length());
  EXPECT_GE(pictures, 10) << "pictures kept coming while it played";

  player->Play();  // after the end: from the start again
  PlayFrames(6);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(player->Time(), 0.1, 1e-4);
}

// A seek moves the reported time at once, but the picture follows some frames later, so the test
// waits for the texture's version to change before it compares.
TEST_F(VideoTest, SeekWhilePausedShowsThePictureThere) {
  REQUIRE_MEDIA(media);
  player->SetSource(media->Video);
  ASSERT_TRUE(WaitPrepared());
  // The version has to be taken before SetTime; taken afterwards, it could already belong to the
  // new picture and the wait would see no change.
  const uint64_t version = player->Output()->Version();
  player->SetTime(1.0);
  EXPECT_DOUBLE_EQ(player->Time(), 1.0);
  ASSERT_TRUE(rig.StepUntil([&] { return player->Output()->Version() != version; }));
  Texture* expected = Picture(media->VideoAtOnePng);
  ASSERT_TRUE(expected);
  auto [mean, most] = Difference(*player->Output(), *expected);
  EXPECT_LT(mean, 3.0) << "largest difference " << most;
  EXPECT_DOUBLE_EQ(player->Time(), 1.0);
  EXPECT_FALSE(player->IsPlaying());

  player->SetTime(99);
  EXPECT_DOUBLE_EQ(player->Time(), player->Length()) << "clamped to the length";
}

TEST_F(VideoTest, LoopStartsOverAndStopReleases) {
  REQUIRE_MEDIA(media);
  player->Loop = true;
  player->PlayOnPrepared = true;
  player->SetSource(media->Video);
  ASSERT_TRUE(WaitPrepared());
  // With a two-second clip, 2.5 s passes the end once and leaves 0.5 s of the second round.
  // Finished is thus raised at the wrap even though playback goes on. The wider tolerance matches
  // the 0.05 s allowed for the clip's length.
  PlayFrames(150);  // 2.5 s
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(player->Time(), 0.5, 0.05);

  player->Stop();
  EXPECT_FALSE(player->IsPrepared());
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Time(), 0);
  player->Play();  // prepares again, then plays
  // The counter still holds 1 from the first round, so 2 means that Stop dropped the prepared
  // state and Play went through preparing again.
  ASSERT_TRUE(rig.StepUntil([&] { return prepared == 2; }));
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoTest, FramesGoIntoAGivenTexture) {
  REQUIRE_MEDIA(media);
  Texture* target = Texture::Create(4, 4, "screen");
  // The fixture's list takes the texture so that its destructor destroys it.
  pictures.emplace_back(target);
  player->SetTargetTexture(target);
  // Counted after the target exists, so an unchanged count later shows that the player created no
  // texture besides it. The 4x4 target must grow to the video's 160x120 and stay the same object.
  const size_t live = Texture::LiveCount();
  player->SetSource(media->Video);
  ASSERT_TRUE(WaitPrepared());
  EXPECT_EQ(player->Output().Get(), target);
  EXPECT_EQ(target->Width(), 160);
  EXPECT_EQ(target->Height(), 120);
  EXPECT_EQ(Texture::LiveCount(), live) << "no texture of its own";
}

TEST_F(VideoTest, BrokenOrRefusedSourcesGiveTheErrorEvent) {
  REQUIRE_MEDIA(media);
  mediatest::TempDir dir;
  auto good = mediatest::ReadBytes(media->Video);
  std::vector<uint8_t> noise(20000);
  // A fixed formula gives the same noise in each run: for i = 8 it is 63352 ^ 1, whose low byte is
  // 121.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>((i * 7919) ^ (i >> 3));
  mediatest::WriteBytes(dir.File("noise.mp4"), noise);
  mediatest::WriteBytes(dir.File("half.mp4"),
                        std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
  mediatest::WriteBytes(dir.File("empty.mp4"), {});
  // Each row pairs a source with a part of the message it must give. The first four fail on the
  // file itself, the others on the address.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {dir.File("noise.mp4"), "cannot"},
      {dir.File("half.mp4"), "cannot"},
      {dir.File("empty.mp4"), "cannot"},
      {dir.File("missing.mp4"), "cannot open"},
      {"ftp://127.0.0.1/v.mp4", "unsupported video address scheme \"ftp\""},
      {"rtmp://127.0.0.1/live", "unsupported video address scheme"},
      {"file:///etc/passwd", "unsupported video address scheme \"file\""},
      {"http://example.com/v.mp4", "loopback hosts only"},
      {"https:///v.mp4", "no host"},
  };
  for (auto& [source, expect] : cases) {
    // Both must be reset for each row. A leftover error would end the next wait at once, and a
    // leftover prepared count would end it without an error.
    errors.clear();
    prepared = 0;
    player->SetSource(source);
    ASSERT_TRUE(WaitError()) << source;
    EXPECT_EQ(errors.size(), 1u) << source;
    EXPECT_EQ(errors[0].Source, source);
    EXPECT_NE(errors[0].Message.find(expect), std::string::npos)
        << source << ": " << errors[0].Message;
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPreparing());
    // A few more frames give a repeated report the chance to show up.
    PlayFrames(3);
    EXPECT_EQ(errors.size(), 1u) << "reported once";
  }
  // The player still works after all that.
  errors.clear();
  // The last row left prepared at 0, so this wait can be met just by a new prepared event.
  player->SetSource(media->Video);
  EXPECT_TRUE(WaitPrepared());
}

// Setting an empty source drops the prepared video, and a Prepare call after that is no error
// either: prepared stays at the 1 from the first source.
TEST_F(VideoTest, EmptySourceReleasesWithoutEvents) {
  REQUIRE_MEDIA(media);
  player->SetSource(media->Video);
  ASSERT_TRUE(WaitPrepared());
  player->SetSource("");
  EXPECT_FALSE(player->IsPrepared());
  player->Prepare();
  PlayFrames(10);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(prepared, 1);
}

TEST_F(VideoTest, DestroyedWhileDecodingLeavesNothingBehind) {
  REQUIRE_MEDIA(media);
  // Two players share one object, so destroying it takes both down in the middle of their work.
  // The fixture's listeners hang on the first one, and its counters must stay untouched.
  auto* second = player->Owner()->AddComponent<VideoPlayer>();
  second->PlayOnPrepared = true;
  second->SetSource(media->Video);
  player->SetSource(media->Video);
  rig.Step();
  Engine::Destroy(player->Owner());
  rig.Step(2);
  EXPECT_EQ(prepared, 0);
  EXPECT_TRUE(errors.empty());
}
