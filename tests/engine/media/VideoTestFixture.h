// The video tests' fixture: a player on a virtual-clock engine whose events are counted.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/media/Texture.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/Settings.h"
#include "tests/engine/media/MediaTestSupport.h"

namespace mediatest {

using namespace engine;
using namespace std::chrono_literals;

// Mean and largest channel difference between a texture and a decoded picture.
inline std::pair<double, int> Difference(const Texture& a, const Texture& b) {
  // Unequal sizes report the worst score at once, which also keeps the loop below from reading
  // past the smaller pixel buffer.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return {255, 255};
  const size_t n = static_cast<size_t>(a.Width()) * a.Height() * 4;
  double sum = 0;
  int most = 0;
  for (size_t i = 0; i < n; ++i) {
    // Pixels are four bytes wide and the fourth, alpha, is left out, so indexes 3, 7, 11 and so on
    // add nothing.
    if (i % 4 == 3) continue;
    int d = std::abs(a.Pixels()[i] - b.Pixels()[i]);
    sum += d;
    most = std::max(most, d);
  }
  // Three of four bytes were summed: 160x120 gives n = 76800 and a divisor of 57600.
  return {sum / (n * 3 / 4), most};
}

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = rig.NewObject("Video")->AddComponent<VideoPlayer>();
    player->AddPreparedListener([this](VideoPlayer&) { ++prepared; });
    player->AddErrorListener([this](VideoPlayer&, const VideoError& e) { errors.push_back(e); });
    player->AddFinishedListener([this](VideoPlayer&) { ++finished; });
    rig.Step();
  }
  void TearDown() override { Settings::Instance().Set("ca_file", ""); }

  // Either event ends the wait, so a source that fails does not run into the time limit; the
  // second test then tells which one came. Both counters keep their values between waits.
  bool WaitPrepared() {
    return rig.StepUntil([&] { return prepared > 0 || !errors.empty(); }) && prepared > 0;
  }
  bool WaitError() {
    return rig.StepUntil([&] { return prepared > 0 || !errors.empty(); }) && !errors.empty();
  }
  // One frame of virtual time, after giving the decoder a moment of real time.
  void PlayFrames(int n) {
    for (int i = 0; i < n; ++i) {
      std::this_thread::sleep_for(3ms);
      rig.Step();
    }
  }
  Texture* Picture(const std::string& path) {
    auto r = Texture::FromFile(path);
    EXPECT_TRUE(r) << r.ErrorText();
    if (r) pictures.emplace_back(r.Value());
    return r ? r.Value() : nullptr;
  }
  // This body runs before the members are destroyed, so the rig still stands while the textures
  // go. Empty handles are skipped.
  ~VideoTest() override {
    for (auto& t : pictures)
      if (t) Texture::Destroy(t.Get());
  }

  mediatest::EngineRig rig;
  VideoPlayer* player = nullptr;
  int prepared = 0, finished = 0;
  std::vector<VideoError> errors;
  std::vector<Handle<Texture>> pictures;
};

}  // namespace mediatest
