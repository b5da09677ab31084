/*
 * Turns text commands into textured quads through two caches, one of layouts and one of rasters,
 * each a map paired with a recency list. Place converts canvas units to pixels, builds a key from
 * what affects the pixels, looks up or rasterises each visible piece and emits its quad. Measure
 * and End use the same layouts, converted back to canvas units. Map entries hold iterators into
 * the lists, so both must change together. Rasters are evicted in EndFrame, which has to come
 * after the frame's quads are drawn.
 */
#include "engine/ui/TextRenderer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ui/TextMeasure.h"

namespace engine {
namespace {

// Clamps first, so out-of-range colours can't wrap around in the cast; 0.5 gives 128.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

int Horizontal(TextAnchor a) {
  return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Vertical(TextAnchor a) {
  return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

// The closing separator keeps neighbouring numbers apart, so 1 then 12 can't read as 11 then 2.
void AppendNumber(std::string& k, double v) {
  k += std::to_string(v);
  k += '\x1f';
}

// Four raw bytes, a fixed length that needs no separator. Colours that round to the same bytes
// share a cache entry, as they would draw the same.
void AppendColor(std::string& k, const Color& c) {
  k += static_cast<char>(ToByte(c.r));
  k += static_cast<char>(ToByte(c.g));
  k += static_cast<char>(ToByte(c.b));
  k += static_cast<char>(ToByte(c.a));
}

// Draws a glyph surface (ARGB8888 from SDL_ttf, straight alpha) over RGBA pixels with the
// "over" operator on straight alpha, so overlapping glyphs and outlines keep their colour.
void Composite(Texture& dst, SDL_Surface* src, int x0, int y0, float alpha) {
  if (!src) return;
  SDL_Surface* conv = src;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888)
    conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!conv) return;
  SDL_LockSurface(conv);
  const int w = dst.Width(), h = dst.Height();
  uint8_t* px = dst.Pixels();
  for (int y = 0; y < conv->h; ++y) {
    int dy = y0 + y;
    // Glyphs may reach outside the piece, so rows and columns beyond the texture are skipped
    // rather than written.
    if (dy < 0 || dy >= h) continue;
    const uint32_t* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
    for (int x = 0; x < conv->w; ++x) {
      int dx = x0 + x;
      if (dx < 0 || dx >= w) continue;
      uint32_t p = row[x];
      float sa = static_cast<float>(p >> 24) / 255.0f * alpha;
      if (sa <= 0) continue;
      float sr = static_cast<float>((p >> 16) & 255), sg = static_cast<float>((p >> 8) & 255),
            sb = static_cast<float>(p & 255);
      uint8_t* d =
          px + (static_cast<size_t>(dy) * static_cast<size_t>(w) + static_cast<size_t>(dx)) * 4;
      float da = d[3] / 255.0f;
      float oa = sa + da * (1 - sa);
      if (oa <= 0) continue;
      // Dividing by the resulting alpha keeps the colour straight: over an empty pixel the source
      // colour comes out unchanged, and white at alpha 0.5 over opaque black gives 128.
      auto mix = [&](float s, uint8_t dc) {
        return static_cast<uint8_t>(std::lround((s * sa + dc * da * (1 - sa)) / oa));
      };
      d[0] = mix(sr, d[0]);
      d[1] = mix(sg, d[1]);
      d[2] = mix(sb, d[2]);
      d[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
    }
  }
  SDL_UnlockSurface(conv);
  // Frees just the converted copy; the caller still owns `src`.
  if (conv != src) SDL_FreeSurface(conv);
}

}  // namespace

TextRenderer::TextRenderer(FontLibrary& fonts) : _fonts(fonts) {}

namespace {
// The renderer whose measurer TextMeasure holds now; a later one replaces it, and only the
// holder removes it again when it goes.
TextRenderer* g_measurerOwner = nullptr;
}  // namespace

// The installed functions capture this object, so they must be gone from TextMeasure before it is.
TextRenderer::~TextRenderer() {
  if (g_measurerOwner == this) {
    TextMeasure::Install(nullptr);
    TextMeasure::InstallEndFinder(nullptr);
    g_measurerOwner = nullptr;
  }
  Clear();
}

void TextRenderer::InstallMeasurer() {
  TextMeasure::Install([this](const std::string& text, float fontSize, float maxWidth, bool rich) {
    return Measure(text, fontSize, maxWidth, rich);
  });
  TextMeasure::InstallEndFinder([this](const std::string& text, float fontSize, float maxWidth) {
    return End(text, fontSize, maxWidth);
  });
  g_measurerOwner = this;
}

void TextRenderer::SetCacheEnabled(bool on) {
  _cacheOn = on;
  if (!on) Clear();
}

// The cached counts describe what is held now, not activity, so they survive. Zeroing the bytes
// would make the next Drop subtract below zero in an unsigned field.
void TextRenderer::ResetCounters() {
  size_t texts = _stats.CachedTexts, bytes = _stats.CachedBytes;
  _stats = {};
  _stats.CachedTexts = texts;
  _stats.CachedBytes = bytes;
}

// Rasters go through Drop so that their textures are destroyed and the byte count follows.
// References returned by Layout are invalid afterwards.
void TextRenderer::Clear() {
  while (!_rasters.empty()) Drop(_rasters.begin());
  _rasterLru.clear();
  _layouts.clear();
  _layoutLru.clear();
}

// Destroys the texture, so no quad still to be drawn may use it. The count is taken before the map
// erase, hence the minus one, and the list node goes first because its iterator lives in the
// entry.
void TextRenderer::Drop(std::unordered_map<std::string, Raster>::iterator it) {
  if (Texture* t = it->second.Tex.Get()) Texture::Destroy(t);
  _stats.CachedBytes -= it->second.Bytes;
  _stats.CachedTexts = _rasters.size() - 1;
  _rasterLru.erase(it->second.Pos);
  _rasters.erase(it);
}

void TextRenderer::EndFrame() {
  // With caching off the budget is zero, so textures made for this frame live until here and no
  // longer.
  size_t budget = _cacheOn ? _budget : 0;
  while (_stats.CachedBytes > budget && !_rasterLru.empty()) {
    Drop(_rasters.find(_rasterLru.back()));
    ++_stats.Evictions;
  }
}

// The returned reference is short-lived: with caching off the next call overwrites it, and with
// caching on a later miss may evict it. Use it before asking for another layout.
const LaidText& TextRenderer::Layout(const std::string& text, bool rich, int px, float ppu,
                                     int wrap, int tolerance) {
  if (!_cacheOn) {
    ++_stats.Layouts;
    TextLayoutParams p{px, ppu, wrap, tolerance};
    _scratch = TextLayout::Lay(_fonts, RichText::Parse(text, rich), p);
    return _scratch;
  }
  std::string key = text;
  key += '\x1e';
  key += rich ? 'r' : 'p';
  AppendNumber(key, px);
  AppendNumber(key, ppu);
  AppendNumber(key, wrap);
  AppendNumber(key, tolerance);
  auto it = _layouts.find(key);
  if (it != _layouts.end()) {
    ++_stats.LayoutHits;
    // Splicing moves the node to the front without invalidating the iterator stored in the entry.
    _layoutLru.splice(_layoutLru.begin(), _layoutLru, it->second.Pos);
    return it->second.Laid;
  }
  ++_stats.Layouts;
  TextLayoutParams p{px, ppu, wrap, tolerance};
  LaidText laid = TextLayout::Lay(_fonts, RichText::Parse(text, rich), p);
  // Makes room before inserting, so the entry about to be returned can't be the one evicted.
  while (_layouts.size() >= _maxLayouts && !_layoutLru.empty()) {
    _layouts.erase(_layoutLru.back());
    _layoutLru.pop_back();
  }
  _layoutLru.push_front(key);
  auto [pos, ok] = _layouts.emplace(key, LayoutEntry{std::move(laid), _layoutLru.begin()});
  (void)ok;
  return pos->second.Laid;
}

// Lays out at a whole pixel size and scales back. At size 16.4 the pixel size is 16 and ppu about
// 0.976, so a maxWidth of 200 wraps at 195 pixels.
Vec2 TextRenderer::Measure(const std::string& text, float fontSize, float maxWidth, bool rich) {
  if (text.empty() || fontSize <= 0) return {0, 0};
  int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  float ppu = static_cast<float>(px) / fontSize;
  // At least one pixel, because zero would switch wrapping off.
  int wrap = maxWidth > 0 ? std::max(1, static_cast<int>(std::floor(maxWidth * ppu))) : 0;
  const LaidText& laid = Layout(text, rich, px, ppu, wrap, 0);
  return {static_cast<float>(laid.Width) / ppu, static_cast<float>(laid.BlockHeight(1)) / ppu};
}

namespace {

// A piece of a text too large for one texture is at most this tall, so that what a scroll view
// shows of a long text takes a few pieces rather than one texture the size of the limit.
constexpr int PIECE_HEIGHT = 1024;

// Holds what changes the pixels. Horizontal alignment is in, since it shifts lines within the
// block; vertical alignment is not, since it just moves the finished quad. The outline colour
// counts only when there is an outline.
std::string RasterKey(const DrawText& d, int px, float ppu, int wrap, int tolerance, int outline) {
  std::string key = d.Text;
  key += '\x1e';
  key += d.RichText ? 'r' : 'p';
  AppendNumber(key, px);
  AppendNumber(key, ppu);
  AppendNumber(key, wrap);
  AppendNumber(key, tolerance);
  AppendNumber(key, Horizontal(d.Alignment));
  AppendNumber(key, d.LineSpacing);
  AppendNumber(key, outline);
  AppendColor(key, d.TextColor);
  if (outline) AppendColor(key, d.OutlineColor);
  return key;
}

// Rectangles that merely touch along an edge don't meet.
bool Meets(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// Uses the same rounding and zero tolerance as Measure, so for plain text both share one cached
// layout and agree on the line breaks.
Vec2 TextRenderer::End(const std::string& text, float fontSize, float maxWidth) {
  if (text.empty() || fontSize <= 0) return {0, 0};
  int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  float ppu = static_cast<float>(px) / fontSize;
  int wrap = maxWidth > 0 ? std::max(1, static_cast<int>(std::floor(maxWidth * ppu))) : 0;
  const LaidText& laid = Layout(text, false, px, ppu, wrap, 0);
  if (laid.Lines.empty()) return {0, 0};
  size_t last = laid.Lines.size() - 1;
  // Layout drops the spaces that end a line; a caret after them still sits after them.
  int trailing = 0;
  for (size_t i = text.size(); i > 0 && text[i - 1] == ' '; --i) ++trailing;
  int spaceWidth = 0;
  if (trailing > 0)
    if (FontFace* f = _fonts.Face(px, false)) spaceWidth = f->Advance(' ') * trailing;
  return {static_cast<float>(laid.Lines[last].Width + spaceWidth) / ppu,
          static_cast<float>(laid.LineTop(last, 1)) / ppu};
}

// Draws the part of the block that `piece` covers and caches it under `key`. Positions are worked
// out in the block's pixels, then shifted by the piece's corner. The returned pointer holds until
// that entry is dropped.
TextRenderer::Raster* TextRenderer::Rasterise(const std::string& key, const DrawText& d,
                                              const LaidText& laid, Piece piece, int outline) {
  ++_stats.Rasters;
  Raster r;
  r.Width = piece.W;
  r.Height = piece.H;
  if (piece.W > 0 && piece.H > 0 && !laid.Lines.empty()) {
    Texture* tex = Texture::Create(piece.W, piece.H, "text");
    int align = Horizontal(d.Alignment);
    float top0 = 0;
    for (size_t i = 0; i < laid.Lines.size(); ++i) {
      const LaidLine& line = laid.Lines[i];
      // Line tops as LaidText::LineTop gives them, summed as we go (long texts have many lines).
      int top = static_cast<int>(std::lround(top0)) + outline;
      top0 += static_cast<float>(line.LineSkip) * d.LineSpacing;
      // Glyphs may reach past their line box (outline, accents): a line a little outside the
      // piece is still drawn, clipped.
      int slack = outline + line.Height / 2;
      if (top + line.Height + slack <= piece.Y || top - slack >= piece.Y + piece.H) continue;
      // Lines align within the widest line, not the text's rectangle: a 200-pixel line in a
      // 300-pixel block is centred at 50, plus the outline.
      int lineX = outline + (align == 0   ? 0
                             : align == 1 ? (laid.Width - line.Width) / 2
                                          : laid.Width - line.Width);
      for (const LaidSegment& seg : line.Segments) {
        int segX = lineX + seg.X;
        if (segX + seg.Width + slack <= piece.X || segX - slack >= piece.X + piece.W) continue;
        FontFace* face = _fonts.Face(seg.PixelSize, seg.Style.Bold);
        if (!face || seg.Utf8.empty()) continue;
        Color c = seg.Style.HasColor ? seg.Style.Tint : d.TextColor;
        // A tinted segment also takes the text's own alpha, so fading the whole text fades it too.
        float alpha = seg.Style.HasColor ? c.a * d.TextColor.a : c.a;
        // Rendered opaque; Composite applies the alpha, so it isn't counted twice.
        SDL_Color fg{ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
        SDL_Surface* fill = TTF_RenderUTF8_Blended(face->Font, seg.Utf8.c_str(), fg);
        if (!fill) continue;
        // Puts faces of different sizes on one baseline: with a line ascent of 30, a face with
        // ascent 20 starts 10 pixels lower.
        int fx = segX - piece.X, fy = top + line.Ascent - face->Ascent - piece.Y;
        // The outline goes down first so that the fill covers its inner part.
        if (outline > 0) {
          if (FontFace* of = _fonts.Face(seg.PixelSize, seg.Style.Bold, outline)) {
            SDL_Color oc{ToByte(d.OutlineColor.r), ToByte(d.OutlineColor.g),
                         ToByte(d.OutlineColor.b), 255};
            if (SDL_Surface* os = TTF_RenderUTF8_Blended(of->Font, seg.Utf8.c_str(), oc)) {
              // The outlined glyphs are larger by the outline on every side: centre them on
              // the fill.
              Composite(*tex, os, fx - (os->w - fill->w) / 2, fy - (os->h - fill->h) / 2,
                        d.OutlineColor.a * d.TextColor.a);
              SDL_FreeSurface(os);
            }
            face = _fonts.Face(seg.PixelSize, seg.Style.Bold);  // the outline face may evict it
          }
        }
        Composite(*tex, fill, fx, fy, alpha);
        SDL_FreeSurface(fill);
      }
    }
    tex->MarkChanged();
    r.Tex = Handle<Texture>(tex);
    r.Bytes = static_cast<size_t>(piece.W) * static_cast<size_t>(piece.H) * 4;
  }
  // An entry can remain whose texture is gone. Emplace would not replace it, and dropping it first
  // keeps the byte count and the recency list right.
  auto it = _rasters.find(key);
  if (it != _rasters.end()) Drop(it);
  _rasterLru.push_front(key);
  r.Pos = _rasterLru.begin();
  _stats.CachedBytes += r.Bytes;
  auto [pos, ok] = _rasters.emplace(key, r);
  (void)ok;
  _stats.CachedTexts = _rasters.size();
  return &pos->second;
}

// Succeeds for exactly one quad, so a text that needs several pieces returns false here.
bool TextRenderer::Place(const DrawText& d, DrawQuad& out) {
  std::vector<DrawQuad> quads;
  if (!Place(d, quads, nullptr) || quads.size() != 1) return false;
  out = quads[0];
  return true;
}

// Corners run lower left, upper left, upper right. The rectangle may be rotated, so the block is
// placed along two axis vectors taken from them.
bool TextRenderer::Place(const DrawText& d, std::vector<DrawQuad>& out, const Rect* visible) {
  if (d.Text.empty() || d.FontSize <= 0 || d.Scale <= 0 || !_fonts.IsOpen()) return false;
  const Vec2 ll = d.Corners[0], ul = d.Corners[1], ur = d.Corners[2];
  float scale = d.Scale;
  // Size of the rectangle in canvas units, and screen pixels per unit along its two axes.
  Vec2 size = d.Size;
  if (size.x <= 0 || size.y <= 0) size = {(ur - ul).Length() / scale, (ll - ul).Length() / scale};
  // One canvas unit along each edge, in screen pixels. A side of zero length has no direction, so
  // it falls back to an upright axis.
  Vec2 ex = size.x > 0 ? (ur - ul) / size.x : Vec2{scale, 0};
  Vec2 ey = size.y > 0 ? (ll - ul) / size.y : Vec2{0, scale};

  float exact = d.FontSize * scale;
  int px = std::max(1, static_cast<int>(std::lround(exact)));
  int wrap = 0, tolerance = 0;
  if (d.Wrap && size.x > 0) {
    // The small addition keeps a width such as 119.995, short through float error, at 120 pixels
    // instead of 119.
    wrap = std::max(1, static_cast<int>(std::floor(size.x * scale + 0.01f)));
    // Layout measures at the unrounded size; rounding the font size and the glyph advances to
    // whole pixels must not wrap a text that was sized to fit.
    float drift = std::fabs(static_cast<float>(px) / exact - 1.0f) + 0.01f;
    // Grows with the rounding error: an exact size of 16.4 drawn at 16 has a drift of about 0.034,
    // so a wrap of 200 gets 1 + 7 = 8 extra pixels.
    tolerance = 1 + static_cast<int>(std::ceil(static_cast<float>(wrap) * drift));
  }
  float ppu = static_cast<float>(px) / d.FontSize;
  int outline =
      d.OutlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(d.OutlineWidth * d.Scale))) : 0;
  std::string key = RasterKey(d, px, ppu, wrap, tolerance, outline);

  // The block's size: from the cached raster of a text drawn whole before, else from its layout.
  int w = 0, h = 0;
  const LaidText* laid = nullptr;
  auto hit = _rasters.find(key);
  // A missing texture with a nonzero byte count means the pixels were lost and must be drawn
  // again; zero bytes means there was nothing to draw.
  if (hit != _rasters.end() && (hit->second.Tex || hit->second.Bytes == 0)) {
    w = hit->second.Width;
    h = hit->second.Height;
  } else {
    laid = &Layout(d.Text, d.RichText, px, ppu, wrap, tolerance);
    w = laid->Width + 2 * outline;
    h = laid->BlockHeight(d.LineSpacing) + 2 * outline;
  }
  if (w <= 0 || h <= 0) return false;

  // The block (in canvas units) inside the rectangle by the alignment; the outline hangs over.
  float bw = static_cast<float>(w) / scale, bh = static_cast<float>(h) / scale;
  float pad = static_cast<float>(outline) / scale;
  float innerW = bw - 2 * pad, innerH = bh - 2 * pad;
  int ha = Horizontal(d.Alignment), va = Vertical(d.Alignment);
  // Aligns the text without its outline, then steps back by the outline. Text 100 wide with an
  // outline of 2 in a rectangle of 200, at scale 1, is centred at 50 and its block starts at 48.
  float bx = (ha == 0 ? 0 : ha == 1 ? (size.x - innerW) / 2 : size.x - innerW) - pad;
  float by = (va == 0 ? 0 : va == 1 ? (size.y - innerH) / 2 : size.y - innerH) - pad;
  Vec2 tl = ul + ex * bx + ey * by;
  // Unrotated text at its native size lands on whole pixels, so it stays sharp.
  bool axisAligned = std::fabs(ex.y) < 1e-4f && std::fabs(ey.x) < 1e-4f &&
                     std::fabs(ex.x - scale) < 1e-3f && std::fabs(ey.y - scale) < 1e-3f;
  if (axisAligned) tl = {std::round(tl.x), std::round(tl.y)};
  // Screen vectors of one block pixel along the block's two axes.
  Vec2 sx = ex / scale, sy = ey / scale;

  bool whole = w <= _maxTexture && h <= _maxTexture;
  int pieceW = whole ? w : std::min(w, _maxTexture);
  // A block 2500 high that is too large for one texture gives pieces of 1024, 1024 and 452, if the
  // limit allows that height.
  int pieceH = whole ? h : std::min({h, _maxTexture, PIECE_HEIGHT});
  bool placed = false;
  for (int py = 0; py < h; py += pieceH) {
    for (int pxl = 0; pxl < w; pxl += pieceW) {
      Piece piece{pxl, py, std::min(pieceW, w - pxl), std::min(pieceH, h - py)};
      Vec2 corner = tl + sx * static_cast<float>(piece.X) + sy * static_cast<float>(piece.Y);
      Vec2 right = sx * static_cast<float>(piece.W), down = sy * static_cast<float>(piece.H);
      if (visible) {
        Vec2 c[4] = {corner, corner + right, corner + down, corner + right + down};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        // Takes the bounding box of the piece's corners, as the text may be rotated. The box can
        // be larger than the piece, so an unseen piece may pass, but a visible one is not skipped.
        for (const Vec2& v : c) {
          x0 = std::min(x0, v.x);
          x1 = std::max(x1, v.x);
          y0 = std::min(y0, v.y);
          y1 = std::max(y1, v.y);
        }
        if (!Meets({x0, y0, x1 - x0, y1 - y0}, *visible)) continue;
      }
      std::string pieceKey = key;
      // Pieces add their offset to the key. A whole text keeps the plain key, which is what the
      // size lookup above relies on.
      if (!whole) {
        AppendNumber(pieceKey, piece.X);
        AppendNumber(pieceKey, piece.Y);
      }
      Raster* r = nullptr;
      auto it = _rasters.find(pieceKey);
      if (it != _rasters.end() && (it->second.Tex || it->second.Bytes == 0)) {
        ++_stats.RasterHits;
        _rasterLru.splice(_rasterLru.begin(), _rasterLru, it->second.Pos);
        r = &it->second;
      } else {
        // Needed when the block's size came from a cached raster and no layout was fetched.
        if (!laid) laid = &Layout(d.Text, d.RichText, px, ppu, wrap, tolerance);
        r = Rasterise(pieceKey, d, *laid, piece, outline);
      }
      if (!r || !r->Tex) continue;
      DrawQuad q;
      q.Tex = r->Tex;
      // Lower left, upper left, upper right, lower right, the order in which the text's own
      // corners are read.
      q.Corners[0] = corner + down;
      q.Corners[1] = corner;
      q.Corners[2] = corner + right;
      q.Corners[3] = corner + right + down;
      // White, because the text and outline colours are already in the texture.
      q.Tint = {1, 1, 1, 1};
      out.push_back(q);
      placed = true;
    }
  }
  return placed;
}

}  // namespace engine
