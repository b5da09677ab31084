// AudioClip: a sound decoded once to PCM in the engine's mixing format (44100 Hz, 16-bit,
// stereo), so that its length is exact: Length() = Frames() / Frequency(). WAV, OGG and MP3 are
// decoded by SDL2_mixer. Clips are shared values (AudioClipRef); sources hold them while playing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int FREQUENCY = 44100;
  static constexpr int CHANNELS = 2;

  static Result<AudioClipRef> FromEncoded(const uint8_t* data, size_t size, std::string name = "");
  static Result<AudioClipRef> FromFile(const std::string& path);
  // A clip from interleaved stereo samples at FREQUENCY (generated tones).
  static AudioClipRef FromSamples(std::vector<int16_t> interleavedStereo, std::string name = "");

  const std::string& Name() const { return _name; }
  int64_t Frames() const { return static_cast<int64_t>(_samples.size()) / CHANNELS; }
  int Frequency() const { return FREQUENCY; }
  int Channels() const { return CHANNELS; }
  double Length() const { return static_cast<double>(Frames()) / FREQUENCY; }
  const std::vector<int16_t>& Samples() const { return _samples; }

 private:
  std::string _name;
  std::vector<int16_t> _samples;
};

}  // namespace engine

// Every file that names AudioClipRef also sees how scene files read it.
#include "engine/media/AudioClipField.h"
