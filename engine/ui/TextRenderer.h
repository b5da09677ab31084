// TextRenderer: turns DrawText commands into textured quads. A text is laid out (TextLayout) and
// rasterised once into a Texture of its own; the same text drawn again with the same size,
// style, colours, wrap width, alignment, spacing and outline reuses it. Rasterised texts are
// evicted least recently used first past a byte budget (at EndFrame, so a frame's quads stay
// valid until drawn); layouts are cached by count. A text larger than the target's texture limit
// is rasterised in pieces (bands of whole width, or tiles when also too wide), and only the
// pieces that meet the visible rectangle are rasterised and placed, so a long agreement costs what
// shows of it. Also provides the measurer for TextMeasure.
#pragma once
#include <algorithm>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/DrawList.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"

namespace engine {

struct TextStats {
  uint64_t Layouts = 0;  // texts shaped (layout cache misses)
  uint64_t LayoutHits = 0;
  uint64_t Rasters = 0;  // texts rasterised (render cache misses)
  uint64_t RasterHits = 0;
  uint64_t Evictions = 0;
  size_t CachedTexts = 0;
  size_t CachedBytes = 0;
};

class TextRenderer {
 public:
  explicit TextRenderer(FontLibrary& fonts);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The quad that draws `text` (texture, corners inside the text's rectangle by its alignment,
  // white tint); false when there is nothing to draw.
  bool Place(const DrawText& text, DrawQuad& out);
  // The quads that draw `text`, appended to `out`: one for a text within the texture limit, one
  // per visible piece for a larger one. `visible` (screen pixels; nullptr: everything) bounds
  // what is rasterised. False when nothing was placed.
  bool Place(const DrawText& text, std::vector<DrawQuad>& out, const Rect* visible);
  // The largest texture side the target takes (the renderer sets it from its back end).
  void SetMaxTextureSize(int pixels) { _maxTexture = std::max(64, pixels); }
  int MaxTextureSize() const { return _maxTexture; }
  // The size `text` takes at `fontSize` canvas units, wrapped at `maxWidth` (<= 0: no wrap).
  Vec2 Measure(const std::string& text, float fontSize, float maxWidth, bool richText);
  // Where the last line of plain `text` ends: x of its end and y of its top, canvas units.
  Vec2 End(const std::string& text, float fontSize, float maxWidth);
  // Installs Measure and End as TextMeasure's measurer (removed again when this object goes).
  void InstallMeasurer();

  // Evicts rasterised texts down to the budget. Renderers call it after drawing a frame.
  void EndFrame();
  void SetBudgetBytes(size_t bytes) { _budget = bytes; }
  // Off: every draw shapes and rasterises again (benchmarks compare the two).
  void SetCacheEnabled(bool on);
  void Clear();

  const TextStats& Stats() const { return _stats; }
  void ResetCounters();
  FontLibrary& Fonts() { return _fonts; }

  // The layout of a text at a pixel size (cached).
  const LaidText& Layout(const std::string& text, bool rich, int pixelSize, float pixelsPerUnit,
                         int wrapWidth, int wrapTolerance);

 private:
  struct Raster {
    Handle<Texture> Tex;        // empty for a text with nothing to draw
    int Width = 0, Height = 0;  // pixels
    size_t Bytes = 0;
    std::list<std::string>::iterator Pos;
  };
  struct LayoutEntry {
    LaidText Laid;
    std::list<std::string>::iterator Pos;
  };
  // One piece of a text's block, in the block's pixels.
  struct Piece {
    int X = 0, Y = 0, W = 0, H = 0;
  };
  Raster* Rasterise(const std::string& key, const DrawText& d, const LaidText& laid, Piece piece,
                    int outline);
  void Drop(std::unordered_map<std::string, Raster>::iterator it);

  FontLibrary& _fonts;
  bool _cacheOn = true;
  size_t _budget = 48u << 20;
  size_t _maxLayouts = 4096;
  int _maxTexture = 8192;
  TextStats _stats;
  std::list<std::string> _rasterLru, _layoutLru;  // front: most recently used
  std::unordered_map<std::string, Raster> _rasters;
  std::unordered_map<std::string, LayoutEntry> _layouts;
  LaidText _scratch;  // the layout when caching is off
};

}  // namespace engine
