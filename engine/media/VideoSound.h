// VideoSound: where a video's sound track goes. On a real audio device it holds one mixer channel
// that plays the samples written to it (a short queue, so that the sound stays within a mixer
// buffer of the pictures; what comes too early for the queue is dropped, a gap plays silence).
// On the dummy driver of headless runs nothing is played: written samples only count, so the
// sound's position is kept all the same. Frame-loop thread only (the mixer reads on its own).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class VideoSound {
 public:
  VideoSound();
  ~VideoSound();
  VideoSound(const VideoSound&) = delete;
  VideoSound& operator=(const VideoSound&) = delete;

  // Queues interleaved stereo samples at AudioClip::FREQUENCY.
  void Write(const std::vector<int16_t>& samples);
  // Drops what is queued (seek, stop).
  void Clear();
  void SetPaused(bool paused);
  void SetVolume(float volume);  // 0..1
  // Samples written since the start, in frames (both channels count once).
  int64_t FramesWritten() const { return _written; }
  bool Playing() const { return _channel >= 0; }

  struct Shared;  // the queue the mixer's thread reads

 private:
  std::shared_ptr<Shared> _shared;
  int _channel = -1;
  void* _chunk = nullptr;
  int64_t _written = 0;
};

}  // namespace engine
