// VideoDecoder: the worker thread behind VideoPlayer. It opens one source with FFmpeg, decodes its
// video stream to RGBA frames and keeps at most QUEUE_SIZE of them ahead of playback, and decodes
// its sound track (when it has one) to the mixer's format (AudioClip::FREQUENCY, interleaved
// stereo 16-bit) with the pictures' time origin, at most AUDIO_AHEAD seconds ahead. The frame
// loop only polls it: every call here takes the mutex briefly and never waits for decoding.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/PendingWork.h"

namespace engine {

struct VideoFrame {
  std::vector<uint8_t> Rgba;  // Width * Height * 4, rows top to bottom
  double Pts = 0;             // seconds from the start of the video
};

// Decoded sound: interleaved stereo samples starting at Pts (seconds, the pictures' origin).
struct AudioBlock {
  std::vector<int16_t> Samples;
  double Pts = 0;
};

struct VideoOpenOptions {
  std::string Url;  // what FFmpeg opens ("file:/path" or an http(s) URL)
  bool Network = false;
  std::string CaFile;  // https: certificates to trust ("" = the system's)
  int TimeoutSeconds = 15;
};

class VideoDecoder {
 public:
  static constexpr size_t QUEUE_SIZE = 4;
  static constexpr double AUDIO_AHEAD = 2.0;
  enum class State { Opening, Ready, Failed };

  explicit VideoDecoder(VideoOpenOptions options);
  // Stops the worker (aborting a network wait) and joins it.
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  struct Status {
    State state = State::Opening;
    std::string error;
    int width = 0, height = 0;
    double duration = 0;  // seconds; 0 when the source does not tell
    bool ended = false;   // the whole stream was decoded and every frame taken
    bool hasSound = false;
  };
  Status Poll();

  // Moves the newest frame with Pts <= `time` into `out` (dropping older ones); false when none
  // is due yet. The old contents of `out` are recycled.
  bool TakeFrame(double time, VideoFrame& out);
  // Takes the first queued frame whatever its time (the picture shown once prepared).
  bool TakeFirstFrame(VideoFrame& out);
  // How far pictures and sound are decoded (the earlier of the two, seconds); a large number once
  // the stream's end was decoded, -1 when nothing is queued.
  double BufferedUntil();
  // How far pictures alone are decoded: the newest queued picture's time; a large number once the
  // stream's end was decoded or decoding failed, -1 when no picture is queued.
  double PicturesUntil();
  // Appends to `out` the sound decoded before `until` (seconds), in order from where the last
  // call (or seek) left off. Returns the time at the end of what was taken, or -1 when nothing
  // was there.
  double TakeSound(double until, std::vector<int16_t>& out);
  // Drops the queues and decodes again from `seconds` (nearest earlier key frame, pictures and
  // sound before `seconds` skipped).
  void Seek(double seconds);

 private:
  void Run();
  void Fail(const std::string& message);
  bool Push(VideoFrame&& frame);       // false when stopping or a seek dropped the frame
  bool PushSound(AudioBlock&& block);  // false when stopping or a seek dropped it
  std::vector<uint8_t> Buffer(size_t bytes);
  void Recycle(std::vector<uint8_t>&& buffer);

  VideoOpenOptions _options;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::atomic<bool> _stop{false};
  Status _status;
  std::deque<VideoFrame> _queue;
  std::deque<AudioBlock> _sound;
  double _soundQueued = 0;  // seconds of sound in _sound
  double _soundEnd = -1;    // where the queued sound ends
  std::vector<std::vector<uint8_t>> _pool;
  std::optional<double> _seek;
  uint64_t _seekSerial = 0;
  bool _eof = false;
  // Pending work until the first picture is there or opening failed (under the mutex).
  PendingWork::Job _opening = PendingWork::Job::Start();
  std::thread _thread;
};

}  // namespace engine
