/*
 * Plays a clip and one-shots against a position kept here, which the mixer voices merely
 * accompany. Play, SetTime and the wrap of a loop start a voice from _frame; Advance moves _frame
 * on and decides when the clip ends, whether or not a voice sounds. OnEnable adds the source to
 * the AudioSystem, which calls Advance each frame, and OnDisable stops and removes it. One _paused
 * flag holds the clip and the one-shots together.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSystem.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// A friend of AudioSource, so that it can name the private ClipValue. Setting the property goes
// through SetClip, which stops playback before the clip changes.
struct AudioSourceFields {
  static void Fill(TypeBuilder<AudioSource>& t) {
    t.Property("Clip", &AudioSource::ClipValue, &AudioSource::SetClip);
  }
};

LUMI_COMPONENT(AudioSource) {
  AudioSourceFields::Fill(t);
  t.Field("Volume", &AudioSource::Volume);
  t.Field("Loop", &AudioSource::Loop);
  t.Field("PlayOnAwake", &AudioSource::PlayOnAwake);
  t.Handler("Play", &AudioSource::Play);
  t.Handler("Pause", &AudioSource::Pause);
  t.Handler("UnPause", &AudioSource::UnPause);
  t.Handler("Stop", &AudioSource::Stop);
}

float AudioSource::EffectiveVolume(float scale) const {
  return std::clamp(Volume, 0.0f, 1.0f) * AudioListener::Volume() * scale;
}

void AudioSource::SetClip(AudioClipRef clip) {
  Stop();
  _clip = std::move(clip);
}

void AudioSource::StartVoice() {
  AudioDevice::Stop(_voice);
  // A loop that starts at the beginning is left to the mixer; one that starts elsewhere plays to
  // the end once and is restarted as a full loop when the position wraps.
  _voiceLoops = Loop && _frame == 0;
  _voice = AudioDevice::Start(_clip, _frame, _voiceLoops ? -1 : 0, EffectiveVolume());
  _appliedVolume = EffectiveVolume();
  // A seek while paused also starts a new voice, which would otherwise be heard.
  if (_paused) AudioDevice::Pause(_voice);
}

void AudioSource::StopVoices() {
  AudioDevice::Stop(_voice);
  for (auto& s : _oneShots) AudioDevice::Stop(s.Voice);
  _oneShots.clear();
}

void AudioSource::Play() {
  if (!_clip) return;
  if (_playing && !_paused) return;
  if (_playing && _paused) {
    UnPause();
    return;
  }
  _playing = true;
  _paused = false;
  StartVoice();
}

void AudioSource::PlayOneShot(AudioClipRef clip, float volumeScale) {
  if (!clip || clip->Frames() == 0) return;
  OneShot shot;
  shot.Clip = clip;
  // Advance counts this down, because on the dummy driver there is no voice that could tell when
  // the sound ends.
  shot.Remaining = clip->Length();
  shot.VolumeScale = volumeScale;
  shot.Voice = AudioDevice::Start(clip, 0, 0, EffectiveVolume(volumeScale));
  if (_paused) AudioDevice::Pause(shot.Voice);
  _oneShots.push_back(std::move(shot));
}

void AudioSource::Pause() {
  // With nothing playing, a pause is ignored, so that a later one-shot does not start out paused.
  if (_paused || (!_playing && _oneShots.empty())) return;
  _paused = true;
  AudioDevice::Pause(_voice);
  for (auto& s : _oneShots) AudioDevice::Pause(s.Voice);
}

void AudioSource::UnPause() {
  if (!_paused) return;
  _paused = false;
  AudioDevice::Resume(_voice);
  for (auto& s : _oneShots) AudioDevice::Resume(s.Voice);
}

void AudioSource::Stop() {
  StopVoices();
  _playing = false;
  _paused = false;
  _frame = 0;
  _fraction = 0;
}

bool AudioSource::IsPlaying() const {
  return !_paused && (_playing || !_oneShots.empty());
}

double AudioSource::Time() const {
  return (static_cast<double>(_frame) + _fraction) / AudioClip::FREQUENCY;
}

void AudioSource::SetTime(double seconds) {
  if (!_clip || _clip->Frames() == 0) return;
  if (!std::isfinite(seconds)) seconds = 0;
  const double frames = std::floor(seconds * AudioClip::FREQUENCY);
  // The last valid position is Frames() - 1: in a clip of 44100 frames, 2 s asks for frame 88200
  // and gets 44099. Clamping comes before the cast, as a huge double would not fit int64_t.
  _frame = static_cast<int64_t>(std::clamp(frames, 0.0, static_cast<double>(_clip->Frames() - 1)));
  _fraction = 0;
  if (_playing) StartVoice();
}

void AudioSource::Advance(double seconds) {
  if (seconds < 0) seconds = 0;
  if (_paused) return;
  for (auto& s : _oneShots) s.Remaining -= seconds;
  std::erase_if(_oneShots, [](OneShot& s) {
    if (s.Remaining > 0) return false;
    AudioDevice::Stop(s.Voice);
    return true;
  });

  if (_playing && _clip) {
    const int64_t length = _clip->Frames();
    // Carries part frames over to the next call, so that short steps do not lose time: 0.001 s is
    // 44.1 frames, of which 44 are added and 0.1 waits.
    _fraction += seconds * AudioClip::FREQUENCY;
    const double whole = std::floor(_fraction);
    _frame += static_cast<int64_t>(whole);
    _fraction -= whole;
    if (_frame >= length) {
      if (Loop && length > 0) {
        // A remainder, as one step can pass several rounds of a short loop: frame 250 of a
        // 100-frame clip becomes 50.
        _frame %= length;
        if (!_voiceLoops || !_voice.Active()) {
          // StartVoice lets the mixer loop only from frame 0, so _frame has to be 0 during the
          // call. A voice that began mid-clip thus plays out once and is then replaced by a
          // looping one.
          const int64_t at = _frame;
          _frame = 0;
          StartVoice();  // a full loop from the start...
          _frame = at;   // ...while the position keeps the time that passed beyond the end
        }
      } else {
        AudioDevice::Stop(_voice);
        _playing = false;
        _frame = 0;
        _fraction = 0;
      }
    }
  }

  const float volume = EffectiveVolume();
  // The clip's volume stands for the one-shots too, since both contain Volume and the listener's
  // volume; each one-shot then applies its own scale.
  if (volume != _appliedVolume) {
    _appliedVolume = volume;
    AudioDevice::SetVolume(_voice, volume);
    for (auto& s : _oneShots) AudioDevice::SetVolume(s.Voice, EffectiveVolume(s.VolumeScale));
  }
}

void AudioSource::OnEnable() {
  if (Engine* e = Engine::Current())
    if (auto* sys = e->Get<AudioSystem>()) sys->Add(this);
  if (PlayOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (Engine* e = Engine::Current())
    if (auto* sys = e->Get<AudioSystem>()) sys->Remove(this);
}

void AudioSource::OnDestroy() {
  // A Voice does not free its chunk when it goes out of scope, so that has to happen here.
  StopVoices();
}

}  // namespace engine
