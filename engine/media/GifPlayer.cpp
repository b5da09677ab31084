/*
 * Moves a clock through a decoded GIF and copies the matching frame into a texture. SetGif comes
 * first: it prepares the texture and binds the widget, and without an image the other controls
 * change no picture. Each picture is written by ShowFrame, which keeps the frame number, the
 * texture and the callback in step.
 */
#include "engine/media/GifPlayer.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/WidgetBinding.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(GifPlayer) {
  t.Field("Speed", &GifPlayer::Speed);
  t.Field("UnscaledTime", &GifPlayer::UnscaledTime);
  t.Field("AutoPlay", &GifPlayer::AutoPlay);
  t.Handler("Play", &GifPlayer::Play);
  t.Handler("Pause", &GifPlayer::Pause);
  t.Handler("Stop", &GifPlayer::Stop);
}

void GifPlayer::SetGif(std::shared_ptr<const GifImage> gif) {
  _gif = std::move(gif);
  _time = 0;
  _frame = 0;
  _playing = false;
  // A GIF without frames counts as none. The texture shrinks to 0x0 but lives on, so handles to it
  // stay valid and the next GIF can reuse it.
  if (!_gif || _gif->FrameCount() == 0) {
    _gif.reset();
    if (Texture* t = _output.Get()) t->Resize(0, 0);
    return;
  }
  if (!_output) _output.Reset(Texture::Create(_gif->Width(), _gif->Height(), _gif->Name()));
  if (Texture* t = _output.Get();
      t && (t->Width() != _gif->Width() || t->Height() != _gif->Height()))
    t->Resize(_gif->Width(), _gif->Height());
  WireWidget();
  ShowFrame(0);
  if (AutoPlay) Play();
}

void GifPlayer::Play() {
  if (_gif) _playing = true;
}

void GifPlayer::Pause() {
  _playing = false;
}

void GifPlayer::Stop() {
  _playing = false;
  _time = 0;
  if (_gif) ShowFrame(0);
}

void GifPlayer::SetFrame(int index) {
  if (!_gif || index < 0 || index >= _gif->FrameCount()) return;
  _time = 0;
  // The clock moves to the start of the frame, so playback goes on from there: with delays of 0.1,
  // 0.2 and 0.3 s, index 2 sets 0.3.
  for (int i = 0; i < index; ++i) _time += _gif->Frames()[i].Delay;
  ShowFrame(index);
}

Vec2 GifPlayer::FrameSize() const {
  if (!_gif) return {0, 0};
  return {static_cast<float>(_gif->Width()), static_cast<float>(_gif->Height())};
}

void GifPlayer::OnUpdate() {
  if (!_playing || !_gif || _gif->FrameCount() < 2) return;
  const float dt = UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  const double pass = _gif->Duration();
  _time += static_cast<double>(dt) * Speed;
  if (pass > 0) {
    _time = std::fmod(_time, pass);
    // A negative Speed plays backwards: 0.05 s less 0.1 s in a pass of 0.6 s wraps to 0.55.
    if (_time < 0) _time += pass;
  }
  int index = _gif->FrameAt(_time);
  if (index != _frame) ShowFrame(index);
}

void GifPlayer::ShowFrame(int index) {
  _frame = index;
  // A texture destroyed by someone else stays gone: the player keeps counting frames only.
  if (Texture* t = _output.Get()) {
    const auto& rgba = _gif->Frames()[index].Rgba;
    // The copy is as long as the GIF's frame, so a texture resized through Output() must be left
    // alone or the write would overrun it.
    if (t->Width() == _gif->Width() && t->Height() == _gif->Height()) {
      std::memcpy(t->Pixels(), rgba.data(), rgba.size());
      t->MarkChanged();
    }
  }
  if (FrameChanged) FrameChanged(*this);
}

void GifPlayer::WireWidget() {
  WidgetBinding::Bind(Owner(), _output.Get());
}

void GifPlayer::OnDestroy() {
  if (Texture* t = _output.Get()) Texture::Destroy(t);
  _output.Reset();
}

}  // namespace engine
