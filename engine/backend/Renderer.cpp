#include "engine/backend/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/ClipProvider.h"
#include "engine/ui/TextRenderer.h"

namespace engine {
namespace {

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

Renderer::Renderer(SDL_Renderer* target, TextRenderer* text) : _target(target), _text(text) {
  if (_target) SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (_target && SDL_GetRendererInfo(_target, &info) == 0) {
    int side = std::min(info.max_texture_width, info.max_texture_height);
    // The software renderer states no limit; its textures are surfaces that still cost their
    // size in memory, so texts are cut at the same size as on a modest graphics card.
    if (side > 0) _maxTexture = std::min(side, _maxTexture);
  }
}

Renderer::~Renderer() {
  for (auto& [id, u] : _textures)
    if (u.Tex) SDL_DestroyTexture(u.Tex);
}

void Renderer::ResetCounters() {
  size_t live = _stats.LiveTextures;
  _stats = {};
  _stats.LiveTextures = live;
}

void Renderer::SetOutput(int width, int height, float scale, Vec2 offset) {
  // What was drawn before no longer lies where the next frame's commands say.
  if (width != _width || height != _height || scale != _scale || !(offset == _offset))
    ++_drawSerial;
  _width = width;
  _height = height;
  _scale = scale > 0 ? scale : 1;
  _offset = offset;
}

void Renderer::Sweep() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (!it->second.Source) {
      _opaque.erase(it->second.Tex);
      if (it->second.Tex) SDL_DestroyTexture(it->second.Tex);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
  _stats.LiveTextures = _textures.size();
}

SDL_Texture* Renderer::TextureFor(Texture& t) {
  if (t.Width() <= 0 || t.Height() <= 0) return nullptr;
  Uploaded& u = _textures[t.Id()];
  if (u.Tex && u.Version == t.Version()) return u.Tex;
  if (u.Tex && (u.Width != t.Width() || u.Height != t.Height())) {
    _opaque.erase(u.Tex);
    SDL_DestroyTexture(u.Tex);
    u.Tex = nullptr;
  }
  if (!u.Tex) {
    u.Tex = SDL_CreateTexture(_target, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.Width(),
                              t.Height());
    if (!u.Tex) {
      Log::Error(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
      _textures.erase(t.Id());
      return nullptr;
    }
    SDL_SetTextureBlendMode(u.Tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(u.Tex, SDL_ScaleModeLinear);
    u.Width = t.Width();
    u.Height = t.Height();
    u.Source = Handle<Texture>(&t);
  }
  SDL_UpdateTexture(u.Tex, nullptr, t.Pixels(), t.Width() * 4);
  u.Version = t.Version();
  u.Opaque = true;
  const uint8_t* px = t.Pixels();
  for (size_t i = 3, n = static_cast<size_t>(t.Width()) * t.Height() * 4; i < n; i += 4)
    if (px[i] != 255) {
      u.Opaque = false;
      break;
    }
  _opaque[u.Tex] = u.Opaque;
  ++_stats.Uploads;
  _stats.LiveTextures = _textures.size();
  return u.Tex;
}

void Renderer::ApplyClip() {
  if (_clips.empty()) {
    _clipEmpty = false;
    SDL_RenderSetClipRect(_target, nullptr);
    return;
  }
  Rect r = _clips.back();
  int x0 = static_cast<int>(std::lround(r.x * _scale + _offset.x));
  int y0 = static_cast<int>(std::lround(r.y * _scale + _offset.y));
  int x1 = static_cast<int>(std::lround((r.x + r.width) * _scale + _offset.x));
  int y1 = static_cast<int>(std::lround((r.y + r.height) * _scale + _offset.y));
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, _width);
  y1 = std::min(y1, _height);
  _clipEmpty = x1 <= x0 || y1 <= y0;
  if (_clipEmpty) return;
  SDL_Rect sr{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(_target, &sr);
}

void Renderer::DrawQuadCmd(const DrawQuad& q) {
  if (q.Tint.a <= 0 || _clipEmpty) {
    ++_stats.QuadsCulled;
    return;
  }
  if (q.Tex.WasDestroyed()) {  // a texture that is gone draws nothing (not a white box)
    ++_stats.QuadsCulled;
    return;
  }
  SDL_Vertex v[4];
  SDL_Color col{ToByte(q.Tint.r), ToByte(q.Tint.g), ToByte(q.Tint.b), ToByte(q.Tint.a)};
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    float x = q.Corners[i].x * _scale + _offset.x, y = q.Corners[i].y * _scale + _offset.y;
    v[i].position = {x, y};
    v[i].color = col;
    v[i].tex_coord = {q.UV[i].x, q.UV[i].y};
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  Rect bounds{minX, minY, maxX - minX, maxY - minY};
  Rect view{0, 0, static_cast<float>(_width), static_cast<float>(_height)};
  if (!_clips.empty()) {
    const Rect& c = _clips.back();
    view = ClipProvider::Intersect(view, {c.x * _scale + _offset.x, c.y * _scale + _offset.y,
                                          c.width * _scale, c.height * _scale});
  }
  Rect hit = ClipProvider::Intersect(bounds, view);
  if (hit.width <= 0 || hit.height <= 0) {
    ++_stats.QuadsCulled;
    return;
  }
  // Uploaded only once something of it is visible.
  SDL_Texture* tex = nullptr;
  if (Texture* t = q.Tex.Get()) {
    tex = TextureFor(*t);
    if (!tex) {
      ++_stats.QuadsCulled;
      return;
    }
  }
  if (DrawAxisAligned(q, v, tex)) {
    ++_stats.QuadsDrawn;
    return;
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  // SDL turns two triangles that form an axis-aligned rectangle into a plain copy, which loses
  // a quarter turn of the texture; such quads go as two single triangles.
  Vec2 uAxis = q.Corners[3] - q.Corners[0];
  bool quarterTurn = tex && std::fabs(uAxis.x) < 1e-3f && std::fabs(uAxis.y) > 1e-3f;
  if (quarterTurn) {
    SDL_RenderGeometry(_target, tex, v, 4, kIndices, 3);
    SDL_RenderGeometry(_target, tex, v, 4, kIndices + 3, 3);
  } else {
    SDL_RenderGeometry(_target, tex, v, 4, kIndices, 6);
  }
  ++_stats.QuadsDrawn;
}

bool Renderer::IsOpaque(SDL_Texture* tex) const {
  auto it = _opaque.find(tex);
  return it != _opaque.end() && it->second;
}

bool Renderer::DrawAxisAligned(const DrawQuad& q, const SDL_Vertex* v, SDL_Texture* tex) {
  // Unrotated quads (mirrored or not) are copies or fills: far cheaper than triangles on the
  // software renderer. Corners 0-3 are lower-left, upper-left, upper-right, lower-right.
  constexpr float kEps = 1e-3f;
  auto same = [](float a, float b) { return std::fabs(a - b) < kEps; };
  const SDL_FPoint* p[4] = {&v[0].position, &v[1].position, &v[2].position, &v[3].position};
  if (!same(p[0]->x, p[1]->x) || !same(p[2]->x, p[3]->x) || !same(p[1]->y, p[2]->y) ||
      !same(p[0]->y, p[3]->y))
    return false;
  // Edges snap to whole pixels, so neighbours (the slices of a sliced image) meet without seams.
  float x0 = std::round(std::min(p[1]->x, p[2]->x)), x1 = std::round(std::max(p[1]->x, p[2]->x));
  float y0 = std::round(std::min(p[0]->y, p[1]->y)), y1 = std::round(std::max(p[0]->y, p[1]->y));
  if (x1 <= x0 || y1 <= y0) return true;  // thinner than a pixel after snapping
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  if (!tex) {
    // An opaque fill replaces the pixels: no per-pixel blending.
    bool opaque = v[0].color.a == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_target, v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a);
    SDL_RenderFillRectF(_target, &dst);
    if (opaque) SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_BLEND);
    return true;
  }
  const Vec2* uv = q.UV;
  if (!same(uv[0].x, uv[1].x) || !same(uv[2].x, uv[3].x) || !same(uv[1].y, uv[2].y) ||
      !same(uv[0].y, uv[3].y))
    return false;
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  float u0 = std::min(uv[1].x, uv[2].x), u1 = std::max(uv[1].x, uv[2].x);
  float v0 = std::min(uv[1].y, uv[0].y), v1 = std::max(uv[1].y, uv[0].y);
  if (u0 < -kEps || v0 < -kEps || u1 > 1 + kEps || v1 > 1 + kEps) return false;
  // A copy takes whole texels: a region that does not start and end on them (the last, partial
  // tile of a tiled image) is rounded to the nearest texels, less than one texel off. Such quads
  // as triangles lose rows on the software renderer.
  float sx = u0 * tw, sy = v0 * th, sx1 = u1 * tw, sy1 = v1 * th;
  long ix0 = std::lround(sx), iy0 = std::lround(sy), ix1 = std::lround(sx1), iy1 = std::lround(sy1);
  bool exact = std::fabs(sx - ix0) < 0.01f && std::fabs(sy - iy0) < 0.01f &&
               std::fabs(sx1 - ix1) < 0.01f && std::fabs(sy1 - iy1) < 0.01f;
  // A sliver narrower than a texel keeps its triangles (or its one stretched line, below).
  if (!exact && ((ix1 <= ix0 && sx1 > sx) || (iy1 <= iy0 && sy1 > sy))) return false;
  SDL_Rect src{static_cast<int>(ix0), static_cast<int>(iy0), static_cast<int>(ix1 - ix0),
               static_cast<int>(iy1 - iy0)};
  // A region without width or height (the centre of a sliced sprite whose borders meet)
  // stretches the one line of texels at its place.
  if (src.w <= 0) {
    src.w = 1;
    src.x = std::clamp(src.x, 0, tw - 1);
  }
  if (src.h <= 0) {
    src.h = 1;
    src.y = std::clamp(src.y, 0, th - 1);
  }
  bool screenMirrorX = p[2]->x < p[1]->x, uvMirrorX = uv[2].x < uv[1].x;
  bool screenUpsideDown = p[0]->y < p[1]->y, uvUpsideDown = uv[0].y < uv[1].y;
  int flip = (screenMirrorX != uvMirrorX ? SDL_FLIP_HORIZONTAL : 0) |
             (screenUpsideDown != uvUpsideDown ? SDL_FLIP_VERTICAL : 0);
  SDL_SetTextureColorMod(tex, v[0].color.r, v[0].color.g, v[0].color.b);
  SDL_SetTextureAlphaMod(tex, v[0].color.a);
  // A texture without transparent pixels, drawn opaque, is copied without blending.
  bool opaque = v[0].color.a == 255 && IsOpaque(tex);
  if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_RenderCopyExF(_target, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

Rect Renderer::ScreenArea() const {
  return {-_offset.x / _scale, -_offset.y / _scale, static_cast<float>(_width) / _scale,
          static_cast<float>(_height) / _scale};
}

Rect Renderer::TextBounds(const DrawText& text) {
  if (!_text || text.TextColor.a <= 0) return {};
  Rect view = ScreenArea();
  _text->SetMaxTextureSize(_maxTexture);
  _quads.clear();
  if (!_text->Place(text, _quads, &view)) return {};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const DrawQuad& q : _quads)
    for (const Vec2& c : q.Corners) {
      x0 = std::min(x0, c.x);
      x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y);
      y1 = std::max(y1, c.y);
    }
  if (x1 <= x0 || y1 <= y0) return {};
  return ClipProvider::Intersect({x0, y0, x1 - x0, y1 - y0}, view);
}

void Renderer::Draw(const DrawList& list, Color bg, const Rect* area) {
  ++_drawSerial;
  Sweep();
  _clips.clear();
  // A partial draw clips everything to the region: the region is the bottom of the clip stack.
  size_t base = 0;
  if (area) {
    _clips.push_back(*area);
    base = 1;
  }
  ApplyClip();
  SDL_SetRenderDrawColor(_target, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
  if (area) {
    ++_stats.PartialDraws;
    if (!_clipEmpty) {
      SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(_target, nullptr);  // the clip rectangle bounds the fill
      SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_BLEND);
    }
  } else {
    ++_stats.WholeDraws;
    SDL_RenderClear(_target);
  }
  for (const DrawCommand& cmd : list.Commands) {
    if (auto* q = std::get_if<DrawQuad>(&cmd)) {
      DrawQuadCmd(*q);
    } else if (auto* t = std::get_if<DrawText>(&cmd)) {
      if (!_text || _clipEmpty || t->TextColor.a <= 0) continue;
      // What of the screen can show (target bounds and clip, back in screen pixels): only
      // those pieces of a long text are rasterised.
      Rect view{-_offset.x / _scale, -_offset.y / _scale, static_cast<float>(_width) / _scale,
                static_cast<float>(_height) / _scale};
      if (!_clips.empty()) view = ClipProvider::Intersect(view, _clips.back());
      _text->SetMaxTextureSize(_maxTexture);
      _quads.clear();
      if (_text->Place(*t, _quads, &view)) {
        for (const DrawQuad& quad : _quads) DrawQuadCmd(quad);
        ++_stats.TextsDrawn;
      }
    } else if (auto* c = std::get_if<PushClip>(&cmd)) {
      Rect r = c->ScreenRect;
      if (!_clips.empty()) r = ClipProvider::Intersect(_clips.back(), r);
      _clips.push_back(r);
      ApplyClip();
    } else if (std::holds_alternative<PopClip>(cmd)) {
      if (_clips.size() > base) _clips.pop_back();
      ApplyClip();
    }
  }
  _clips.clear();
  SDL_RenderSetClipRect(_target, nullptr);
  if (_text) _text->EndFrame();
  Sweep();  // texts evicted just now leave the target at once
}

}  // namespace engine
