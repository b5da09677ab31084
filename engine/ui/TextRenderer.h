// TextRenderer: turns DrawText commands into textured quads. A text is laid out (TextLayout) and
// rasterised once into a Texture of its own; the same text drawn again with the same size,
// style, colours, wrap width, alignment, spacing and outline reuses it. Rasterised texts are
// evicted least recently used first past a byte budget (at EndFrame, so a frame's quads stay
// valid until drawn); layouts are cached by count. Also provides the measurer for TextMeasure.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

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
  // The size `text` takes at `fontSize` canvas units, wrapped at `maxWidth` (<= 0: no wrap).
  Vec2 Measure(const std::string& text, float fontSize, float maxWidth, bool richText);
  // Installs Measure as TextMeasure's measurer (removed again when this object goes).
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
  Raster* Rasterise(const DrawText& d, int pixelSize, float ppu, int wrap, int tolerance);
  void Drop(std::unordered_map<std::string, Raster>::iterator it);

  FontLibrary& _fonts;
  bool _cacheOn = true;
  size_t _budget = 48u << 20;
  size_t _maxLayouts = 4096;
  TextStats _stats;
  std::list<std::string> _rasterLru, _layoutLru;  // front: most recently used
  std::unordered_map<std::string, Raster> _rasters;
  std::unordered_map<std::string, LayoutEntry> _layouts;
  LaidText _scratch;  // the layout when caching is off
};

}  // namespace engine
