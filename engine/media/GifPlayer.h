// GifPlayer: plays a decoded GifImage into a texture it owns (Output()), frame by frame on the
// frame loop. Time advances with the scaled frame time (or unscaled, UnscaledTime) times Speed.
// A widget shows Output() (keeping the aspect of FrameSize()): SetGif points a raw image or image
// on the player's own object at it (WidgetBinding). FrameChanged runs after each new frame was
// written. The texture is destroyed with the player.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/media/GifImage.h"
#include "engine/media/Texture.h"

namespace engine {

class GifPlayer : public Component {
 public:
  float Speed = 1;            // multiplier of the GIF's own delays
  bool UnscaledTime = false;  // true: ignore the time scale (animations on pause screens)
  bool AutoPlay = true;       // SetGif starts playing at once

  // Shows the first frame of `gif` and, with AutoPlay, plays it; nullptr clears the player.
  void SetGif(std::shared_ptr<const GifImage> gif);
  const std::shared_ptr<const GifImage>& Gif() const { return _gif; }

  void Play();
  // Holds the current frame.
  void Pause();
  // Holds and goes back to the first frame.
  void Stop();
  bool IsPlaying() const { return _playing; }
  int CurrentFrame() const { return _frame; }
  void SetFrame(int index);
  int FrameCount() const { return _gif ? _gif->FrameCount() : 0; }
  // Pixel size of the frames (0, 0 without a GIF).
  Vec2 FrameSize() const;

  Handle<Texture> Output() const { return _output; }
  std::function<void(GifPlayer&)> FrameChanged;

  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void ShowFrame(int index);
  void WireWidget();

  std::shared_ptr<const GifImage> _gif;
  Handle<Texture> _output;
  bool _playing = false;
  int _frame = 0;
  double _time = 0;  // seconds into the current pass
};

}  // namespace engine
