/*
 * Drives video playback from the frame loop, over a decoder that works on its own thread.
 * Preparing resolves the source and creates the decoder; OnUpdate then polls it, takes the size
 * and length once it is ready, and from there advances the clock, shows due pictures and feeds
 * sound up to the same time. _time is the master clock: pictures, sound and the end test all
 * follow it. A refused source is parked in _pendingError, so errors too reach listeners from
 * OnUpdate.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PendingWork.h"
#include "engine/core/Time.h"
#include "engine/media/VideoSource.h"
#include "engine/media/WidgetBinding.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Being a friend of the player, this can bind the private Source accessors; writing the property
// goes through SetSource and so stops the current playback.
struct VideoPlayerFields {
  static void Fill(TypeBuilder<VideoPlayer>& t) {
    t.Field("AutoPrepare", &VideoPlayer::AutoPrepare);
    t.Field("PlayOnPrepared", &VideoPlayer::PlayOnPrepared);
    t.Field("Loop", &VideoPlayer::Loop);
    t.Field("Volume", &VideoPlayer::Volume);
    t.Property("Source", &VideoPlayer::SourceValue, &VideoPlayer::SetSourceValue);
    t.Handler("Prepare", &VideoPlayer::Prepare);
    t.Handler("Play", &VideoPlayer::Play);
    t.Handler("Pause", &VideoPlayer::Pause);
    t.Handler("Stop", &VideoPlayer::Stop);
  }
};

LUMI_COMPONENT(VideoPlayer) {
  VideoPlayerFields::Fill(t);
}

namespace {
// How far ahead of the playing time a picture must be decoded for the player not to wait.
constexpr double PICTURE_AHEAD = 0.04;

// The players that exist (frame loop only), counted by one pending-work source.
std::vector<VideoPlayer*>& Players() {
  static std::vector<VideoPlayer*> players;
  return players;
}
}  // namespace

VideoPlayer::VideoPlayer() {
  // The static registers the counting source once, with the first player; later players only join
  // the list it walks.
  static const int source = PendingWork::AddSource([] {
    size_t waiting = 0;
    for (VideoPlayer* p : Players()) waiting += p->WaitsForDecoder() ? 1 : 0;
    return waiting;
  });
  (void)source;
  Players().push_back(this);
}

VideoPlayer::~VideoPlayer() {
  // The counting lambda dereferences each entry, so a dead player must not stay listed.
  std::erase(Players(), this);
}

// At _time 2.00 a newest picture at 2.03 still counts as waiting (below 2.04), one at 2.05 does
// not. An empty queue gives -1 and waits; a finished or failed decoder gives a large number, so it
// cannot hold the clock forever.
bool VideoPlayer::WaitsForDecoder() {
  return _playing && _prepared && _decoder && IsActiveAndEnabled() &&
         _decoder->PicturesUntil() < _time + PICTURE_AHEAD;
}

void VideoPlayer::SetSource(std::string source) {
  Stop();
  _source = std::move(source);
  if (AutoPrepare) Prepare();
}

// Leaves _playWhenPrepared alone, because Play sets it just before Prepare comes through here;
// Stop clears it itself.
void VideoPlayer::DropPlayback() {
  _sound.reset();
  _hasSound = false;
  _soundTime = 0;
  _decoder.reset();
  _prepared = false;
  _playing = false;
  _showPending = false;
  _time = 0;
}

void VideoPlayer::Prepare() {
  DropPlayback();
  _length = 0;
  _width = _height = 0;
  if (_source.empty()) {
    _playWhenPrepared = false;
    return;
  }
  auto options = VideoSource::Resolve(_source);
  if (!options) {
    _playWhenPrepared = false;
    _pendingError = VideoError{_source, options.ErrorText()};
    return;
  }
  _decoder = std::make_unique<VideoDecoder>(std::move(options.Value()));
}

void VideoPlayer::Play() {
  if (_prepared) {
    if (_length > 0 && _time >= _length) SetTime(0);
    _playing = true;
    if (_sound) _sound->SetPaused(false);
    return;
  }
  // Set before Prepare, which clears it again for an empty or refused source; the other order
  // would leave a stale request that starts a later video. An opening already under way is not
  // restarted.
  _playWhenPrepared = true;
  if (!_decoder) Prepare();
}

void VideoPlayer::Pause() {
  _playing = false;
  _playWhenPrepared = false;
  if (_sound) _sound->SetPaused(true);
}

void VideoPlayer::Stop() {
  DropPlayback();
  _playWhenPrepared = false;
}

void VideoPlayer::SetTime(double seconds) {
  if (!_prepared || !_decoder) return;
  // Written as a negation so that NaN becomes 0 as well as negative times.
  if (!(seconds >= 0)) seconds = 0;
  if (_length > 0) seconds = std::min(seconds, _length);
  _time = seconds;
  _decoder->Seek(seconds);
  _soundTime = seconds;
  if (_sound) _sound->Clear();
  _showPending = true;
}

// The three listener lists draw ids from one counter, so RemoveListener can search them all
// without hitting a foreign entry.
int VideoPlayer::AddPreparedListener(PreparedListener listener) {
  _onPrepared.emplace_back(_nextId, std::move(listener));
  return _nextId++;
}

int VideoPlayer::AddErrorListener(ErrorListener listener) {
  _onError.emplace_back(_nextId, std::move(listener));
  return _nextId++;
}

int VideoPlayer::AddFinishedListener(PreparedListener listener) {
  _onFinished.emplace_back(_nextId, std::move(listener));
  return _nextId++;
}

void VideoPlayer::RemoveListener(int id) {
  auto match = [id](const auto& p) { return p.first == id; };
  std::erase_if(_onPrepared, match);
  std::erase_if(_onFinished, match);
  std::erase_if(_onError, match);
}

// Logs only when nobody listens.
void VideoPlayer::ReportError(const std::string& source, const std::string& message) {
  VideoError error{source, message};
  if (_onError.empty()) Log::Error("video \"" + source + "\": " + message);
  auto listeners = _onError;  // a listener may add or remove listeners
  for (auto& [id, fn] : listeners)
    if (fn) fn(*this, error);
}

void VideoPlayer::ReportPrepared() {
  auto listeners = _onPrepared;
  for (auto& [id, fn] : listeners)
    if (fn) fn(*this);
}

void VideoPlayer::ReportFinished() {
  auto listeners = _onFinished;
  for (auto& [id, fn] : listeners)
    if (fn) fn(*this);
}

void VideoPlayer::ReleaseOutput() {
  if (Texture* t = Output().Get()) t->Resize(0, 0);
}

// The target handle is looked up for each frame, so if that texture dies, frames move to the
// player's own one.
Texture* VideoPlayer::EnsureOutput() {
  if (Texture* t = _target.Get()) return t;
  if (!_own) _own.Reset(Texture::Create(_width, _height, _source));
  return _own.Get();
}

void VideoPlayer::Show(const VideoFrame& frame) {
  if (_width <= 0 || _height <= 0) return;
  const size_t bytes = static_cast<size_t>(_width) * _height * 4;
  // The copy below reads exactly this many bytes, so a frame of another size is skipped.
  if (frame.Rgba.size() != bytes) return;
  if (Texture* t = EnsureOutput()) {
    if (t->Width() != _width || t->Height() != _height) t->Resize(_width, _height);
    std::memcpy(t->Pixels(), frame.Rgba.data(), bytes);
    t->MarkChanged();
  }
  if (FrameChanged) FrameChanged(*this);
}

void VideoPlayer::OnStart() {
  if (AutoPrepare && !_source.empty() && !_decoder && !_prepared && !_pendingError) Prepare();
}

void VideoPlayer::OnUpdate() {
  if (_pendingError) {
    VideoError e = std::move(*_pendingError);
    _pendingError.reset();
    ReportError(e.Source, e.Message);
    return;
  }
  if (!_decoder) return;
  const VideoDecoder::Status status = _decoder->Poll();
  if (status.state == VideoDecoder::State::Failed) {
    const std::string source = _source;
    // Stop destroys the decoder, but status is a copy, so its error text is still there to report.
    Stop();
    ReportError(source, status.error);
    return;
  }
  if (!_prepared) {
    if (status.state != VideoDecoder::State::Ready) return;
    _prepared = true;
    _width = status.width;
    _height = status.height;
    _length = status.duration;
    if (_decoder->TakeFirstFrame(_frame)) Show(_frame);
    WireWidget();
    _playing = _playWhenPrepared || PlayOnPrepared;
    _hasSound = status.hasSound;
    if (_hasSound) {
      _sound = std::make_unique<VideoSound>();
      _sound->SetPaused(!_playing);
    }
    _playWhenPrepared = false;
    // Comes last because a listener may seek, stop or change the source, which can replace the
    // decoder; nothing after it touches that state.
    ReportPrepared();
    return;  // the clock starts with the next frame
  }
  // The flag stays set until the decoder delivers a picture, so a seek while paused may show its
  // result some frames later.
  if (_showPending && _decoder->TakeFirstFrame(_frame)) {
    _showPending = false;
    Show(_frame);
  }
  if (_sound && Volume != _appliedVolume) {
    _sound->SetVolume(Volume);
    _appliedVolume = Volume;
  }
  if (!_playing) return;
  _time += engine::Time::UnscaledDeltaTime();
  if (_decoder->TakeFrame(_time, _frame)) Show(_frame);
  FeedSound();
  // With an unknown length (0) only the decoder's ended flag can finish playback.
  const bool end = (_length > 0 && _time >= _length) || status.ended;
  if (!end) return;
  if (Loop) {
    _time = 0;
    _decoder->Seek(0);
    _soundTime = 0;
    if (_sound) _sound->Clear();
  } else {
    _playing = false;
    // Resting exactly on the length is what makes the next Play rewind to 0.
    if (_length > 0) _time = _length;
  }
  ReportFinished();
}

// Passes on the sound between the last call and _time; a negative result means none was there, and
// _soundTime then stays put.
void VideoPlayer::FeedSound() {
  if (!_sound) return;
  _soundBuffer.clear();
  const double end = _decoder->TakeSound(_time, _soundBuffer);
  if (end < 0) return;
  _sound->Write(_soundBuffer);
  _soundTime = end;
  if (SoundChanged) SoundChanged(*this, _soundBuffer);
}

double VideoPlayer::Buffered() const {
  if (!_decoder || !_prepared) return 0;
  // The clamp turns the decoder's -1 for empty queues, or a clock that has run past the decoded
  // part, into 0.
  return std::max(0.0, _decoder->BufferedUntil() - _time);
}

void VideoPlayer::WireWidget() {
  WidgetBinding::Bind(Owner(), Output().Get());
}

void VideoPlayer::OnDestroy() {
  _sound.reset();
  _decoder.reset();
  // Only the player's own texture is destroyed; one set as target belongs to whoever supplied it.
  if (Texture* t = _own.Get()) Texture::Destroy(t);
  _own.Reset();
}

}  // namespace engine
