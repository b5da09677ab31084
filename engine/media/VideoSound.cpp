#include "engine/media/VideoSound.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioDevice.h"

namespace engine {

struct VideoSound::Shared {
  std::mutex Mutex;
  std::deque<int16_t> Queue;
  // A quarter of a second: more than a mixer buffer and a frame or two, little enough to keep the
  // sound with the pictures.
  static constexpr size_t MAX_SAMPLES = AudioClip::FREQUENCY / 4 * AudioClip::CHANNELS;
};

namespace {

// One second of silence, looped by the channel; the effect below replaces it with the video's
// samples.
int16_t g_silence[AudioClip::FREQUENCY * AudioClip::CHANNELS] = {};

// The mixer's thread: fills the channel's buffer from the queue, silence where it runs dry.
void FillFromQueue(int, void* stream, int len, void* udata) {
  auto* shared = static_cast<std::shared_ptr<VideoSound::Shared>*>(udata);
  auto* out = static_cast<int16_t*>(stream);
  const size_t n = static_cast<size_t>(len) / sizeof(int16_t);
  std::lock_guard lock((*shared)->Mutex);
  auto& q = (*shared)->Queue;
  const size_t take = std::min(n, q.size());
  std::copy(q.begin(), q.begin() + static_cast<long>(take), out);
  q.erase(q.begin(), q.begin() + static_cast<long>(take));
  std::fill(out + take, out + n, int16_t{0});
}

void EffectDone(int, void* udata) {
  delete static_cast<std::shared_ptr<VideoSound::Shared>*>(udata);
}

}  // namespace

VideoSound::VideoSound() : _shared(std::make_shared<Shared>()) {
  if (!AudioDevice::IsReal()) return;
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(g_silence), sizeof g_silence);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, -1);
  if (channel < 0) {
    Mix_FreeChunk(chunk);
    return;
  }
  // The effect owns a reference to the queue until the mixer lets it go.
  auto* ref = new std::shared_ptr<Shared>(_shared);
  if (!Mix_RegisterEffect(channel, FillFromQueue, EffectDone, ref)) {
    delete ref;
    Mix_HaltChannel(channel);
    Mix_FreeChunk(chunk);
    return;
  }
  _channel = channel;
  _chunk = chunk;
}

VideoSound::~VideoSound() {
  if (_channel < 0) return;
  // Halting the channel unregisters its effects (EffectDone frees the reference).
  if (Mix_GetChunk(_channel) == static_cast<Mix_Chunk*>(_chunk)) Mix_HaltChannel(_channel);
  Mix_FreeChunk(static_cast<Mix_Chunk*>(_chunk));
}

void VideoSound::Write(const std::vector<int16_t>& samples) {
  _written += static_cast<int64_t>(samples.size() / AudioClip::CHANNELS);
  if (_channel < 0 || samples.empty()) return;
  std::lock_guard lock(_shared->Mutex);
  auto& q = _shared->Queue;
  q.insert(q.end(), samples.begin(), samples.end());
  // Past the queue's length the oldest samples go: the sound keeps to the pictures' time.
  if (q.size() > Shared::MAX_SAMPLES) {
    size_t drop = q.size() - Shared::MAX_SAMPLES;
    drop -= drop % AudioClip::CHANNELS;
    q.erase(q.begin(), q.begin() + static_cast<long>(drop));
  }
}

void VideoSound::Clear() {
  if (_channel < 0) return;
  std::lock_guard lock(_shared->Mutex);
  _shared->Queue.clear();
}

void VideoSound::SetPaused(bool paused) {
  if (_channel < 0) return;
  if (paused)
    Mix_Pause(_channel);
  else
    Mix_Resume(_channel);
}

void VideoSound::SetVolume(float volume) {
  if (_channel < 0) return;
  Mix_Volume(_channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace engine
