/*
 * Builds clips from encoded bytes, a file or ready samples. FromFile only reads the bytes and
 * hands them to FromEncoded, which lets SDL_mixer decode them into the open device's format and
 * copies the result, so a clip does not depend on the mixer afterwards. FromSamples needs no
 * device and takes its input as already being in the clip format.
 */
#include "engine/media/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/media/AudioDevice.h"

namespace engine {

Result<AudioClipRef> AudioClip::FromEncoded(const uint8_t* data, size_t size, std::string name) {
  // Built before name is moved into the clip, because the last error below still needs it.
  const std::string label = name.empty() ? "sound" : "sound \"" + name + "\"";
  if (!data || size == 0)
    return Result<AudioClipRef>::Fail("cannot decode " + label + ": no bytes");
  // SDL_RWFromConstMem takes an int, so a larger size would not survive the cast.
  if (size > static_cast<size_t>(INT32_MAX))
    return Result<AudioClipRef>::Fail("cannot decode " + label + ": too large");
  // The mixer decodes into the format of the open device, so one must be open (the dummy one
  // when no engine opened the real output).
  if (auto r = AudioDevice::EnsureOpen(); !r)
    return Result<AudioClipRef>::Fail("cannot decode " + label + ": " + r.ErrorText());
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return Result<AudioClipRef>::Fail("cannot decode " + label + ": " + SDL_GetError());
  // The 1 makes the mixer close rw, on failure too, so it is not closed here.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) return Result<AudioClipRef>::Fail("cannot decode " + label + ": " + Mix_GetError());
  auto clip = std::make_shared<AudioClip>();
  clip->_name = std::move(name);
  const size_t samples = chunk->alen / sizeof(int16_t);
  // Keeps whole stereo frames only: 7 samples become 6, which is 3 frames.
  clip->_samples.resize(samples - samples % CHANNELS);
  std::memcpy(clip->_samples.data(), chunk->abuf, clip->_samples.size() * sizeof(int16_t));
  Mix_FreeChunk(chunk);
  if (clip->_samples.empty())
    return Result<AudioClipRef>::Fail("cannot decode " + label + ": no samples");
  return AudioClipRef(std::move(clip));
}

Result<AudioClipRef> AudioClip::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<AudioClipRef>::Fail("cannot read sound \"" + path + "\"");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return FromEncoded(bytes.data(), bytes.size(), path);
}

AudioClipRef AudioClip::FromSamples(std::vector<int16_t> interleavedStereo, std::string name) {
  auto clip = std::make_shared<AudioClip>();
  clip->_name = std::move(name);
  interleavedStereo.resize(interleavedStereo.size() - interleavedStereo.size() % CHANNELS);
  clip->_samples = std::move(interleavedStereo);
  return clip;
}

}  // namespace engine
