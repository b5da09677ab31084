// Helpers of the media tests: a temporary folder, running ffmpeg without a shell, the generated
// media files (made once per test program), and an engine on a virtual clock.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace mediatest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return _path; }
  std::string File(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

// Runs a program found on PATH with this argument list (no shell); its exit code, -1 when it
// could not be started. Its output goes to `logFile` when given.
int RunProgram(const std::vector<std::string>& argv, const std::string& logFile = "");
bool HasProgram(const std::string& name);

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Media made by ffmpeg from its built-in sources; nullptr (and a reason) when ffmpeg is missing
// or failed.
struct MediaFiles {
  std::string SineWav;        // 1 s, 440 Hz, 44100 Hz mono
  std::string HalfSecondWav;  // 0.5 s, 22050 Hz stereo
  std::string Ogg;            // 1.5 s vorbis
  std::string Mp3;            // 2 s
  std::string Video;          // 2 s testsrc, 160x120, 25 fps, mpeg4 in mp4
  std::string VideoFirstPng;  // the video's first frame as ffmpeg decodes it
  std::string VideoAtOnePng;  // its frame at 1 s
  std::string Gif;            // 3 frames of testsrc, 32x24
};
const MediaFiles* Media(std::string* whyNot = nullptr);

#define REQUIRE_MEDIA(var)                                           \
  std::string whyNot_;                                               \
  const ::mediatest::MediaFiles* var = ::mediatest::Media(&whyNot_); \
  if (!var) GTEST_SKIP() << whyNot_

// An engine on a virtual clock; Step advances 1/60 s per frame.
class EngineRig {
 public:
  EngineRig();
  ~EngineRig();
  engine::Engine& E() { return *_engine; }
  engine::VirtualClock& Clock() { return *_clock; }
  engine::GameObject* NewObject(const std::string& name);
  void Step(int frames = 1);
  // Steps frames (sleeping a little in real time between them, so worker threads get on) until
  // `done` holds or `realTimeout` passed; true when it held.
  bool StepUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds realTimeout = std::chrono::seconds(20));

 private:
  engine::VirtualClock* _clock;
  std::unique_ptr<engine::Engine> _engine;
};

}  // namespace mediatest
