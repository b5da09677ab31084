/*
 * Draws a texture as one quad, with UVRect choosing the part shown. The texture is either assigned
 * directly or loaded by path through SpriteLibrary, in which case only the sprite's texture is
 * used.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectField.h"

namespace engine {

LUMI_COMPONENT(RawImage) {
  t.Base<Graphic>();
  t.Property("TexturePath", &RawImage::TexturePath, &RawImage::SetTexturePath);
  t.Property("UVRect", &RawImage::GetUVRect, &RawImage::SetUVRect);
  t.Handler("SetNativeSize", &RawImage::SetNativeSize);
}

void RawImage::SetTexturePath(std::string path) {
  // Kept even when loading fails, so TexturePath still returns what was asked for.
  _path = std::move(path);
  if (_path.empty()) {
    Tex.Reset();
    return;
  }
  auto sprite = SpriteLibrary::Load(_path);
  if (!sprite) {
    Log::Warning("RawImage: " + sprite.ErrorText());
    Tex.Reset();
    return;
  }
  Tex = sprite.Value()->Tex;
}

Vec2 RawImage::PreferredSize() const {
  if (!Tex) return {-1, -1};
  return {static_cast<float>(Tex->Width()) * UVRect.width,
          static_cast<float>(Tex->Height()) * UVRect.height};
}

void RawImage::SetNativeSize() {
  if (!Tex || !Owner()) return;
  Vec2 s = PreferredSize();
  // A flipping UVRect makes the preferred size negative, so the sign is dropped: width -0.5 of a
  // 200-wide texture gives 100.
  Owner()->Rect.SizeDelta = {s.x < 0 ? -s.x : s.x, s.y < 0 ? -s.y : s.y};
}

void RawImage::Draw(DrawList& list) {
  if (!Tex || !Owner() || !Owner()->Rect.Laid) return;
  Color color = EffectiveColor();
  if (color.a <= 0) return;
  const RectTransform& r = Owner()->Rect;
  DrawQuad d;
  d.Tex = Tex;
  d.Tint = color;
  float u0 = UVRect.x, u1 = UVRect.x + UVRect.width;
  // UVRect counts up from the bottom, v down from the top: y 0.25 with height 0.5 gives vb 0.75
  // and vt 0.25.
  float vb = 1 - UVRect.y, vt = 1 - (UVRect.y + UVRect.height);
  Vec2 uv[4] = {{u0, vb}, {u0, vt}, {u1, vt}, {u1, vb}};
  for (int i = 0; i < 4; ++i) {
    d.Corners[i] = r.WorldCorners[i];
    d.UV[i] = uv[i];
  }
  list.Commands.emplace_back(d);
}

}  // namespace engine
