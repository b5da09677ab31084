// Renderer: draws a DrawList through an SDL_Renderer (a window's or a software one): quads as two
// textured, tinted triangles (SDL_RenderGeometry, so rotated and mirrored quads draw as given),
// texts through the TextRenderer, clips as intersected clip rectangles. Engine textures are
// uploaded on first use, uploaded again when their Version changes and freed once the texture is
// gone. An output transform (uniform scale and offset) maps screen pixels to the target's pixels.
// The SDL_Renderer is borrowed: it must outlive this object.
#pragma once
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class TextRenderer;

struct RenderStats {
  uint64_t Uploads = 0;  // textures created or updated on the target
  uint64_t QuadsDrawn = 0;
  uint64_t QuadsCulled = 0;  // outside the target, clipped away or fully transparent
  uint64_t TextsDrawn = 0;
  uint64_t PartialDraws = 0;  // changed regions drawn again (a frame may have several)
  uint64_t WholeDraws = 0;    // frames drawn whole
  size_t LiveTextures = 0;  // textures held on the target now
};

class Renderer {
 public:
  Renderer(SDL_Renderer* target, TextRenderer* text);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Target pixels = screen pixels * scale + offset; `size` is the target's size in its pixels.
  void SetOutput(int width, int height, float scale = 1, Vec2 offset = {});
  // Clears to `background` and draws the list. Does not present. With `area` (screen pixels)
  // only that rectangle is cleared and drawn again; the target keeps its other pixels.
  void Draw(const DrawList& list, Color background, const Rect* area = nullptr);
  // The screen pixels `text` covers where the target can show it (empty: none).
  Rect TextBounds(const DrawText& text);
  // The target's whole area in screen pixels.
  Rect ScreenArea() const;

  // The target's texture for an engine texture (uploading as needed); nullptr on failure.
  SDL_Texture* TextureFor(Texture& texture);
  // Lowers the largest texture side below what the back end takes (tests of long texts).
  void LimitTextureSize(int pixels) { _maxTexture = std::min(_maxTexture, pixels); }
  int MaxTextureSize() const { return _maxTexture; }
  // Frees target textures whose engine texture is gone.
  void Sweep();

  const RenderStats& Stats() const { return _stats; }
  // Counts every Draw and output change: a holder of the target's last frame sees whether its
  // pixels are still the ones it drew.
  uint64_t DrawSerial() const { return _drawSerial; }
  void ResetCounters();
  SDL_Renderer* Target() const { return _target; }

 private:
  struct Uploaded {
    Handle<Texture> Source;
    SDL_Texture* Tex = nullptr;
    uint64_t Version = 0;
    int Width = 0, Height = 0;
    bool Opaque = false;  // every pixel has full alpha
  };
  void DrawQuadCmd(const DrawQuad& q);
  bool DrawAxisAligned(const DrawQuad& q, const SDL_Vertex* v, SDL_Texture* tex);
  void ApplyClip();
  bool IsOpaque(SDL_Texture* tex) const;

  SDL_Renderer* _target;
  TextRenderer* _text;
  int _width = 0, _height = 0;
  int _maxTexture = 8192;        // largest texture side; longer texts are drawn in pieces
  std::vector<DrawQuad> _quads;  // a text's pieces, reused from text to text
  float _scale = 1;
  Vec2 _offset;
  std::unordered_map<uint64_t, Uploaded> _textures;  // by Texture::Id
  std::unordered_map<SDL_Texture*, bool> _opaque;    // target texture -> no transparent pixel
  std::vector<Rect> _clips;                          // screen pixels, intersected
  bool _clipEmpty = false;
  RenderStats _stats;
  uint64_t _drawSerial = 0;
};

}  // namespace engine
