/*
 * Draw works out the rect's size in screen pixels, has the subclass paint an upright picture when
 * the cached one is stale, turns it into the texture and queues a quad of exactly that size at
 * whole pixels. The painted size and turn, together with _dirty, decide whether the cache still
 * fits, so moving or retinting the image needs no repaint.
 */
#include "engine/ui/PixelImage.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(PixelImage) {
  t.Base<Graphic>();
}

int PixelImage::QuarterTurns() const {
  if (!Owner()) return 0;
  const Affine& m = Owner()->Rect.LocalToScreen;
  // Screen y runs down: the visual counter-clockwise angle of the rect's x axis.
  float degrees = std::atan2(-m.b, m.a) * 180.0f / 3.14159265f;
  // Rounding gives -2 to 2, and negatives wrap: -1 becomes 3, a clockwise quarter turn being three
  // counter-clockwise ones.
  int turns = static_cast<int>(std::lround(degrees / 90.0f)) % 4;
  return turns < 0 ? turns + 4 : turns;
}

void PixelImage::Turn(const uint8_t* in, int w, int h, int turns, uint8_t* out) {
  turns = ((turns % 4) + 4) % 4;
  int ow = turns % 2 ? h : w;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each source pixel is sent to its turned place: with w = 3, h = 2 and one turn, the
      // top-right pixel (2, 0) lands at (0, 0) of a picture 2 wide. The two buffers must not
      // overlap.
      int ox = x, oy = y;
      if (turns == 1) {
        ox = y;
        oy = w - 1 - x;
      } else if (turns == 2) {
        ox = w - 1 - x;
        oy = h - 1 - y;
      } else if (turns == 3) {
        ox = h - 1 - y;
        oy = x;
      }
      std::memcpy(out + (static_cast<size_t>(oy) * ow + ox) * 4,
                  in + (static_cast<size_t>(y) * w + x) * 4, 4);
    }
}

void PixelImage::Draw(DrawList& list) {
  if (!Owner() || !Owner()->Rect.Laid) return;
  Color color = EffectiveColor();
  if (color.a <= 0) return;
  const RectTransform& r = Owner()->Rect;
  const Affine& m = r.LocalToScreen;
  // The length of a transformed axis is its scale without the rotation: a 50-wide rect under a =
  // 0, b = -2 is 100 pixels wide.
  int w = static_cast<int>(std::lround(r.LocalRect.width * std::hypot(m.a, m.b)));
  int h = static_cast<int>(std::lround(r.LocalRect.height * std::hypot(m.c, m.d)));
  if (w <= 0 || h <= 0) return;
  int turns = QuarterTurns();
  int sw = turns % 2 ? h : w, sh = turns % 2 ? w : h;
  if (!_texture || _dirty || w != _paintedW || h != _paintedH || turns != _paintedTurns) {
    // Starts fully transparent, so pixels that Paint leaves alone stay clear.
    std::vector<uint8_t> upright(static_cast<size_t>(w) * h * 4, 0);
    Paint(upright.data(), w, h);
    if (!_texture) _texture.Reset(Texture::Create(sw, sh, "PixelImage"));
    if (_texture->Width() != sw || _texture->Height() != sh) _texture->Resize(sw, sh);
    Turn(upright.data(), w, h, turns, _texture->Pixels());
    _texture->MarkChanged();
    _paintedW = w;
    _paintedH = h;
    _paintedTurns = turns;
    _dirty = false;
  }
  Vec2 c = r.ScreenCenter();
  // Rounding the corner instead of the centre keeps odd sizes on whole pixels: centre 10 and width
  // 5 run from 8 to 13.
  float x0 = std::round(c.x - sw * 0.5f), y0 = std::round(c.y - sh * 0.5f);
  float x1 = x0 + sw, y1 = y0 + sh;
  _pixelRect = {x0, y0, static_cast<float>(sw), static_cast<float>(sh)};
  DrawQuad d;
  d.Tex = _texture;
  d.Tint = color;
  d.Corners[0] = {x0, y1};
  d.Corners[1] = {x0, y0};
  d.Corners[2] = {x1, y0};
  d.Corners[3] = {x1, y1};
  list.Commands.emplace_back(d);
}

// Draw created the texture for this object alone, so it is destroyed here and not merely let go.
void PixelImage::OnDestroy() {
  if (Texture* t = _texture.Get()) Texture::Destroy(t);
  _texture.Reset();
}

}  // namespace engine
