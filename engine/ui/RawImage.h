// RawImage: draws a texture (video frames, downloaded pictures, render targets) over its rect,
// the UVRect part of it (x, y, width, height in 0..1, y up from the texture's bottom; a negative
// width or height flips). Without a texture it draws nothing. In scene files "TexturePath" names
// a built-in picture by resource path.
#pragma once
#include <string>

#include "engine/media/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  Handle<Texture> Tex;
  Rect UVRect{0, 0, 1, 1};

  void SetTexture(Texture* texture) { Tex.Reset(texture); }
  // Loads a built-in picture; an empty path clears the texture.
  void SetTexturePath(std::string path);
  std::string TexturePath() const { return _path; }
  Rect GetUVRect() const { return UVRect; }
  void SetUVRect(Rect r) { UVRect = r; }
  void SetNativeSize();

  void Draw(DrawList& list) override;
  Vec2 PreferredSize() const override;

 private:
  std::string _path;
};

}  // namespace engine
