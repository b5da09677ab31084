// VideoPlayer: plays the video stream of a file path or an http(s) address into a texture. A
// worker thread decodes ahead into a small queue; the frame loop takes the frame that is due and
// delivers every event (prepared, error, finished), so listeners run on the frame loop only.
// Playback time advances with the unscaled frame time. The sound track plays with the pictures:
// each frame hands the mixer the sound up to the playback time, so pause, seek, loop and stop
// keep the two together; Volume (0..1) sets its loudness. On the dummy audio driver of headless
// runs the sound is decoded and counted but not played, so SoundTime() still follows.
//
// A player that plays while its decoder has no picture for the next moment counts as pending work
// (PendingWork), so a headless run's virtual clock waits for the decoder instead of running ahead
// of the pictures.
//
// Setting a source with AutoPrepare (the default) starts preparing it; Play() on an unprepared
// player prepares and then plays. An empty source releases the player without any event.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/media/Texture.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoSound.h"

namespace engine {

class VideoPlayer;

struct VideoError {
  std::string Source;  // the source the error concerns (the player may have moved on)
  std::string Message;
};

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  bool AutoPrepare = true;
  bool PlayOnPrepared = false;
  bool Loop = false;
  float Volume = 1;

  void SetSource(std::string source);
  const std::string& Source() const { return _source; }

  void Prepare();
  void Play();
  void Pause();
  // Stops, drops the decoder and the prepared state; Time() goes back to 0.
  void Stop();
  bool IsPreparing() const { return _decoder && !_prepared; }
  bool IsPrepared() const { return _prepared; }
  bool IsPlaying() const { return _playing; }

  // Seconds; 0 until prepared or when the source does not tell.
  double Length() const { return _length; }
  double Time() const { return _time; }
  // Seeks within a prepared video (clamped to its length).
  void SetTime(double seconds);
  // Where the sound track is: the end of the sound handed to the mixer (seconds), 0 before
  // playing; HasSound is false for a silent video.
  double SoundTime() const { return _soundTime; }
  bool HasSound() const { return _hasSound; }
  // Seconds of pictures and sound decoded ahead of Time() (large once the end is decoded; 0 when
  // not prepared): playback shows stale pictures and gaps of sound while this is below a frame.
  double Buffered() const;
  // The time stamp of the picture shown.
  double PictureTime() const { return _frame.Pts; }
  Vec2 FrameSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }

  // Where frames go: the texture set here when it is alive, else one the player owns (created
  // when the first source is prepared, destroyed with the player). Once prepared, a raw image or
  // image on the player's own object is pointed at it (WidgetBinding).
  void SetTargetTexture(Handle<Texture> texture) { _target = std::move(texture); }
  Handle<Texture> Output() const { return _target ? _target : _own; }
  // Discards the picture: Output() becomes 0 x 0 and its pixel memory is freed; the next video
  // that is shown sizes it again.
  void ReleaseOutput();

  using PreparedListener = std::function<void(VideoPlayer&)>;
  using ErrorListener = std::function<void(VideoPlayer&, const VideoError&)>;
  int AddPreparedListener(PreparedListener listener);
  int AddErrorListener(ErrorListener listener);
  // Runs when playback reaches the end (and, with Loop, each time it starts over).
  int AddFinishedListener(PreparedListener listener);
  void RemoveListener(int id);
  // Called after each new frame was written into Output().
  std::function<void(VideoPlayer&)> FrameChanged;
  // Called with each piece of sound handed to the mixer (interleaved stereo samples at
  // AudioClip::FREQUENCY), SoundTime() already at its end.
  std::function<void(VideoPlayer&, const std::vector<int16_t>&)> SoundChanged;

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // Drops the decoder and the sound and goes back to the start, not prepared and not playing.
  void DropPlayback();
  void ReportError(const std::string& source, const std::string& message);
  void ReportPrepared();
  void ReportFinished();
  void Show(const VideoFrame& frame);
  Texture* EnsureOutput();
  void WireWidget();
  void FeedSound();
  // Playing, shown, and no picture decoded for the next moment yet.
  bool WaitsForDecoder();
  void SetSourceValue(std::string source) { SetSource(std::move(source)); }
  std::string SourceValue() const { return _source; }
  friend struct VideoPlayerFields;

  std::string _source;
  std::unique_ptr<VideoDecoder> _decoder;
  bool _prepared = false;
  bool _playing = false;
  bool _playWhenPrepared = false;
  double _time = 0;
  double _length = 0;
  int _width = 0, _height = 0;
  VideoFrame _frame;
  std::unique_ptr<VideoSound> _sound;
  std::vector<int16_t> _soundBuffer;
  bool _hasSound = false;
  double _soundTime = 0;
  float _appliedVolume = -1;
  Handle<Texture> _target, _own;
  int _nextId = 1;
  std::vector<std::pair<int, PreparedListener>> _onPrepared, _onFinished;
  std::vector<std::pair<int, ErrorListener>> _onError;
  std::optional<VideoError> _pendingError;  // refused before any decoding; reported next frame
  bool _showPending = false;                // a seek: show the next frame even when paused
};

}  // namespace engine
