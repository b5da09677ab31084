/*
 * Opens and closes the process's mixer device and plays clips on its channels. One shared state
 * records whether a device is open and whether it is the real output. Start gives a filled voice
 * only on the real output; on an empty voice the other calls do nothing. A filled voice owns its
 * chunk, so it has to go back through Stop.
 */
#include "engine/media/AudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int MIX_CHANNELS_WANTED = 32;

struct DeviceState {
  bool open = false;
  bool real = false;
};

DeviceState& State() {
  static DeviceState s;
  return s;
}

Result<void> OpenMixer(bool real) {
  // The driver is picked when the audio subsystem starts, so the hint comes first. The reset takes
  // back a dummy override left by an earlier call.
  if (real)
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  else
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return Result<void>::Fail(std::string("audio: ") + SDL_GetError());
  // No format changes allowed: SDL converts for the device, so every clip keeps the one format.
  if (Mix_OpenAudioDevice(AudioClip::FREQUENCY, AUDIO_S16SYS, AudioClip::CHANNELS, 1024, nullptr,
                          0) != 0) {
    // Copied at once, as later SDL calls can overwrite the error text.
    std::string error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Result<void>::Fail("audio: " + error);
  }
  Mix_AllocateChannels(MIX_CHANNELS_WANTED);
  return {};
}

int ToMixVolume(float volume) {
  // Adding 0.5 rounds to the nearest step of 128: 0.3 gives 38.9, cut to 38, and 1 gives 128.5,
  // cut to 128.
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

Result<void> AudioDevice::Open(bool real) {
  auto& s = State();
  if (s.open && s.real == real) return {};
  Close();
  auto r = OpenMixer(real);
  if (!r && real) {
    Log::Warning(r.ErrorText() + "; sound is off for this run");
    r = OpenMixer(false);
    // Recorded as the dummy device, so IsReal() gives false and a later Open(true) tries the real
    // output again.
    real = false;
  }
  if (!r) return r;
  s.open = true;
  s.real = real;
  return {};
}

Result<void> AudioDevice::EnsureOpen() {
  if (State().open) return {};
  return Open(false);
}

void AudioDevice::Close() {
  auto& s = State();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  s.real = false;
}

bool AudioDevice::IsOpen() {
  return State().open;
}
bool AudioDevice::IsReal() {
  return State().open && State().real;
}

AudioDevice::Voice AudioDevice::Start(const AudioClipRef& clip, int64_t fromFrame, int loops,
                                      float volume) {
  Voice v;
  if (!IsReal() || !clip || fromFrame < 0 || fromFrame >= clip->Frames()) return v;
  // Samples are interleaved, so frame 100 starts at sample 200.
  const size_t offset = static_cast<size_t>(fromFrame) * AudioClip::CHANNELS;
  const size_t bytes = (clip->Samples().size() - offset) * sizeof(int16_t);
  // The chunk borrows the clip's samples (QuickLoad does not copy); the voice keeps the clip.
  auto* mem = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->Samples().data() + offset));
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(mem, static_cast<Uint32>(bytes));
  if (!chunk) return v;
  // With -1 the mixer picks a free channel; when all are busy the call fails and the caller gets
  // an empty voice.
  int channel = Mix_PlayChannel(-1, chunk, loops);
  if (channel < 0) {
    Mix_FreeChunk(chunk);
    return v;
  }
  Mix_Volume(channel, ToMixVolume(volume));
  v.Channel = channel;
  v.Chunk = chunk;
  v.Clip = clip;
  return v;
}

void AudioDevice::Stop(Voice& voice) {
  // Freeing the chunk stops any channel still playing it, and only that one: a channel that
  // finished our chunk may already play another source's.
  if (voice.Chunk) Mix_FreeChunk(voice.Chunk);
  // Lets go of the clip only after the chunk that points into its samples is freed.
  voice = Voice{};
}

void AudioDevice::Pause(const Voice& voice) {
  // The channel may have been given to a newer sound since; comparing chunks keeps this voice from
  // pausing that one.
  if (voice.Active() && Mix_GetChunk(voice.Channel) == voice.Chunk) Mix_Pause(voice.Channel);
}

void AudioDevice::Resume(const Voice& voice) {
  if (voice.Active() && Mix_GetChunk(voice.Channel) == voice.Chunk) Mix_Resume(voice.Channel);
}

void AudioDevice::SetVolume(const Voice& voice, float volume) {
  if (voice.Active() && Mix_GetChunk(voice.Channel) == voice.Chunk)
    Mix_Volume(voice.Channel, ToMixVolume(volume));
}

}  // namespace engine
