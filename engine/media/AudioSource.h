// AudioSource: plays one clip at a time, plus fire-and-forget one-shots. The position is kept on
// the frame clock: it advances by the unscaled frame time (sound is not slowed by the time scale),
// in headless runs as in window runs, where the real device plays along. Play starts from Time()
// (0 after SetClip, Stop or the end of the clip); Pause keeps Time(); disabling the source stops
// it. Advanced by the AudioSystem each frame, before components update.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioDevice.h"

namespace engine {

class AudioSource : public Component {
 public:
  float Volume = 1;  // 0..1, times the listener's volume
  bool Loop = false;
  bool PlayOnAwake = false;  // play when enabled, if a clip is set

  // Replaces the clip: stops playback and sets Time() to 0.
  void SetClip(AudioClipRef clip);
  const AudioClipRef& Clip() const { return _clip; }

  void Play();
  // Plays `clip` once over whatever plays, at Volume * volumeScale; Clip and Time stay as they are.
  void PlayOneShot(AudioClipRef clip, float volumeScale = 1);
  void Pause();
  void UnPause();
  // Stops the clip and the one-shots; Time() goes back to 0.
  void Stop();

  // Playing the clip or a one-shot, and not paused.
  bool IsPlaying() const;
  bool IsPaused() const { return _paused; }
  // Position in seconds within the clip.
  double Time() const;
  // Seeks (clamped to the clip); keeps playing or paused as it was.
  void SetTime(double seconds);
  int64_t TimeSamples() const { return _frame; }

  // Moves playback on by `seconds` (the AudioSystem calls this once per frame).
  void Advance(double seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    AudioClipRef Clip;
    double Remaining = 0;
    float VolumeScale = 1;
    AudioDevice::Voice Voice;
  };
  float EffectiveVolume(float scale = 1) const;
  void StartVoice();
  void StopVoices();
  AudioClipRef ClipValue() const { return _clip; }
  friend struct AudioSourceFields;

  AudioClipRef _clip;
  bool _playing = false;  // the clip plays (possibly paused)
  bool _paused = false;
  int64_t _frame = 0;    // position in frames
  double _fraction = 0;  // frames not yet whole
  AudioDevice::Voice _voice;
  bool _voiceLoops = false;
  float _appliedVolume = -1;
  std::vector<OneShot> _oneShots;
};

}  // namespace engine
