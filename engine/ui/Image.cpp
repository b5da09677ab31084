/*
 * Turns a sprite or a plain colour into textured quads on the draw list. Draw leaves early when
 * there is nothing to show, then takes the quads of LocalQuads, moves their corners to the screen
 * and maps their sprite-relative coordinates into the sprite's region of the texture. LocalQuads
 * settles the sizes and leaves the shapes to ImageGeometry. UnitsPerPixel is the common scale
 * behind the native size, the sliced borders and the tiles. Draw needs a rectangle that has been
 * laid out.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"

namespace engine {

LUMI_COMPONENT(Image) {
  t.Base<Graphic>();
  t.Field("Sprite", &Image::Sprite);
  t.Field("Type", &Image::Type);
  t.Field("PreserveAspect", &Image::PreserveAspect);
  t.Field("FillCenter", &Image::FillCenter);
  t.Field("FillMethod", &Image::Method);
  t.Field("FillOrigin", &Image::FillOrigin);
  t.Field("FillAmount", &Image::FillAmount);
  t.Field("FillClockwise", &Image::FillClockwise);
  t.Field("PixelsPerUnitMultiplier", &Image::PixelsPerUnitMultiplier);
  t.Handler("SetNativeSize", &Image::SetNativeSize);
  t.Handler("SetFillAmount", &Image::SetFillAmount);
}

namespace {
// Tiles are cheap, but a tiny tile on a huge rect must not flood the renderer.
constexpr size_t kMaxTiles = 20000;
}  // namespace

// A canvas at 100 and a sprite at 50 give 2, so a 32 pixel sprite spans 64 units. Without a canvas
// the reference is 100, and a missing sprite or a PixelsPerUnit of zero or less also counts as
// 100, which keeps the divisor above zero.
float Image::UnitsPerPixel() const {
  float refPpu = 100;
  if (Owner())
    if (const Canvas* c = Owner()->GetComponentInParent<Canvas>())
      refPpu = c->ReferencePixelsPerUnit;
  float spritePpu = Sprite && Sprite->PixelsPerUnit > 0 ? Sprite->PixelsPerUnit : 100;
  return refPpu / spritePpu;
}

Vec2 Image::PreferredSize() const {
  if (!Sprite) return {-1, -1};
  return Sprite->Size() * UnitsPerPixel();
}

void Image::SetNativeSize() {
  if (!Sprite || !Owner()) return;
  RectTransform& r = Owner()->Rect;
  // The anchors may stretch: size the rect itself, not its delta from the anchors.
  Vec2 size = PreferredSize();
  Vec2 anchored = r.AnchorMax - r.AnchorMin;
  // Each axis is decided alone: a stretched one keeps its SizeDelta and only leads to the warning.
  if (anchored.x == 0) r.SizeDelta.x = size.x;
  if (anchored.y == 0) r.SizeDelta.y = size.y;
  if (anchored.x != 0 || anchored.y != 0)
    Log::Warning("Image.SetNativeSize: " + Owner()->Path() + " is stretched by its anchors");
}

std::vector<LocalQuad> Image::LocalQuads() const {
  std::vector<LocalQuad> out;
  if (!Owner()) return out;
  const RectTransform& rt = Owner()->Rect;
  Rect r = rt.LocalRect;
  // Zero means the aspect is unknown, and PreserveAspect is then ignored.
  float aspect =
      Sprite && Sprite->Region.height > 0 ? Sprite->Region.width / Sprite->Region.height : 0;
  // Without a sprite, Sliced and Tiled fall back to Simple, which is why their cases may use
  // Sprite unchecked. Filled stays, so a plain colour can still be filled in part.
  switch (Sprite ? Type : (Type == ImageType::Filled ? ImageType::Filled : ImageType::Simple)) {
    case ImageType::Simple:
      if (PreserveAspect && aspect > 0) r = ImageGeometry::PreserveAspect(r, aspect);
      ImageGeometry::Simple(r, out);
      break;
    case ImageType::Sliced: {
      // A larger multiplier draws thinner borders: at 1 unit per pixel, a 10 pixel border with a
      // multiplier of 2 becomes 5 units.
      float k = UnitsPerPixel() / (PixelsPerUnitMultiplier > 0 ? PixelsPerUnitMultiplier : 1);
      const SpriteBorder& b = Sprite->Border;
      Vec2 size = Sprite->Size();
      SpriteBorder units{b.Left * k, b.Bottom * k, b.Right * k, b.Top * k};
      // The fractions leave k out: 10 pixels of a 40 pixel sprite are 0.25 of it, however thick
      // the border is drawn.
      SpriteBorder frac{size.x > 0 ? b.Left / size.x : 0, size.y > 0 ? b.Bottom / size.y : 0,
                        size.x > 0 ? b.Right / size.x : 0, size.y > 0 ? b.Top / size.y : 0};
      ImageGeometry::Sliced(r, units, frac, FillCenter, out);
      break;
    }
    case ImageType::Tiled: {
      float k = UnitsPerPixel() / (PixelsPerUnitMultiplier > 0 ? PixelsPerUnitMultiplier : 1);
      Vec2 tile = Sprite->Size() * k;
      // Only the tiles on the screen: the screen's corners taken back into local space.
      Affine inv = rt.LocalToScreen.Inverse();
      float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
      Vec2 sc[4] = {inv.Apply({0, 0}), inv.Apply({0, sh}), inv.Apply({sw, sh}), inv.Apply({sw, 0})};
      float x0 = sc[0].x, x1 = sc[0].x, y0 = sc[0].y, y1 = sc[0].y;
      // Under a rotation the screen is a tilted box in local space, so the bounds must cover all
      // four corners; two opposite ones could miss visible tiles.
      for (Vec2 p : sc) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
      ImageGeometry::Tiled(r, tile, {x0, y0, x1 - x0, y1 - y0}, kMaxTiles, out);
      break;
    }
    case ImageType::Filled:
      if (PreserveAspect && aspect > 0) r = ImageGeometry::PreserveAspect(r, aspect);
      ImageGeometry::Filled(r, Method, FillOrigin, FillAmount, FillClockwise, out);
      break;
  }
  return out;
}

void Image::Draw(DrawList& list) {
  if (!Owner() || !Owner()->Rect.Laid) return;
  if (const Mask* m = Owner()->GetComponent<Mask>();
      m && m->IsActiveAndEnabled() && !m->ShowMaskGraphic)
    return;
  // A sprite whose texture is gone (unloaded with its cache) draws nothing rather than a white box.
  if (Sprite && !Sprite->Tex) return;
  Color color = EffectiveColor();
  if (color.a <= 0) return;
  const Affine& toScreen = Owner()->Rect.LocalToScreen;
  // Sprite-relative (s, t up) to texture UVs (v down).
  float u0 = 0, u1 = 1, vb = 1, vt = 0;
  Handle<Texture> tex;
  if (Sprite && Sprite->Tex) {
    tex = Sprite->Tex;
    float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    if (tw > 0 && th > 0) {
      const Rect& g = Sprite->Region;
      u0 = g.x / tw;
      u1 = (g.x + g.width) / tw;
      // The region is measured from the bottom and v from the top: a region at y 0, 64 high in a
      // 256 high texture, gives vb 1 and vt 0.75.
      vb = 1 - g.y / th;
      vt = 1 - (g.y + g.height) / th;
    }
  }
  for (const LocalQuad& q : LocalQuads()) {
    DrawQuad d;
    d.Tex = tex;
    d.Tint = color;
    for (int i = 0; i < 4; ++i) {
      d.Corners[i] = toScreen.Apply(q.P[i]);
      d.UV[i] = {Lerp(u0, u1, q.ST[i].x), Lerp(vb, vt, q.ST[i].y)};
    }
    list.Commands.emplace_back(d);
  }
}

}  // namespace engine
