// VideoPlayer: plays the video stream of a file path or an http(s) address into a texture. A
// worker thread decodes ahead into a small queue; the frame loop takes the frame that is due and
// delivers every event (prepared, error, finished), so listeners run on the frame loop only.
// Playback time advances with the unscaled frame time. The sound track is not played.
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

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void ReportError(const std::string& source, const std::string& message);
  void ReportPrepared();
  void ReportFinished();
  void Show(const VideoFrame& frame);
  Texture* EnsureOutput();
  void WireWidget();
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
  Handle<Texture> _target, _own;
  int _nextId = 1;
  std::vector<std::pair<int, PreparedListener>> _onPrepared, _onFinished;
  std::vector<std::pair<int, ErrorListener>> _onError;
  std::optional<VideoError> _pendingError;  // refused before any decoding; reported next frame
  bool _showPending = false;                // a seek: show the next frame even when paused
};

}  // namespace engine
