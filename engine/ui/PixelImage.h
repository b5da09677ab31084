// PixelImage: a graphic whose pixels are painted by code at exactly the screen-pixel size of its
// rect, so nothing is ever resampled: the rect's screen bounds snap to whole pixels, a texture of
// that size is painted (again only when the size or the picture changes) and drawn as an
// unscaled copy. A rect turned by whole quarter turns is drawn by turning the painted pixels, not
// the quad; other angles snap to the nearest quarter turn. Subclasses paint into RGBA rows, top to
// bottom, for the unturned picture.
#pragma once
#include <cstdint>

#include "engine/media/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class PixelImage : public Graphic {
 public:
  // Paints the unturned picture, `width` x `height` pixels, into `rgba` (rows top to bottom).
  virtual void Paint(uint8_t* rgba, int width, int height) const = 0;
  // Makes the next draw paint again (the picture changed).
  void Repaint() { _dirty = true; }

  // The quarter turns (0..3, counter-clockwise) the rect is turned on screen.
  int QuarterTurns() const;
  // The snapped screen rectangle of the last draw (x, y top-left, in screen pixels).
  Rect PixelRect() const { return _pixelRect; }
  Texture* PaintedTexture() const { return _texture.Get(); }

  void Draw(DrawList& list) override;
  void OnDestroy() override;

  // Turns a w x h RGBA picture by `turns` counter-clockwise quarter turns into `out` (which gets
  // h x w for odd turns).
  static void Turn(const uint8_t* in, int w, int h, int turns, uint8_t* out);

 private:
  Handle<Texture> _texture;
  int _paintedW = 0, _paintedH = 0, _paintedTurns = -1;
  bool _dirty = true;
  Rect _pixelRect;
};

}  // namespace engine
