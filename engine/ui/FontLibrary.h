// FontLibrary: the app's one typeface (WQY MicroHei) opened through SDL2_ttf at pixel sizes on
// demand. The file comes from the "font" setting or from fontconfig; Open() fails with a clear
// message when neither finds it. Faces are cached per (pixel size, bold, outline) and closed
// least recently used first past a limit; glyph advances are cached per face.
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Result.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontFace {
  TTF_Font* Font = nullptr;
  int PixelSize = 0;
  bool Bold = false;
  int Outline = 0;
  int Ascent = 0;    // pixels above the baseline
  int Height = 0;    // rendered line height (ascent + descent)
  int LineSkip = 0;  // distance between baselines
  // Horizontal advance of a code point in pixels (cached).
  int Advance(uint32_t codePoint);

 private:
  std::unordered_map<uint32_t, int> _advances;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Finds the font file: `path` when given, else the "font" setting, else fontconfig's match for
  // "WenQuanYi Micro Hei". Starts SDL2_ttf and checks that the file opens.
  Result<void> Open(const std::string& path = "");
  bool IsOpen() const { return !_path.empty(); }
  const std::string& Path() const { return _path; }

  // The face at a pixel size (clamped to 1..1000); nullptr only when the font cannot be opened.
  FontFace* Face(int pixelSize, bool bold = false, int outline = 0);
  size_t OpenFaces() const { return _faces.size(); }
  void SetMaxFaces(size_t n) { _maxFaces = n < 1 ? 1 : n; }

  // fontconfig's file for a family name, or "" when nothing with that family is installed.
  static std::string FindByFamily(const std::string& family);

 private:
  void Close();
  std::string _path;
  int _faceIndex = 0;
  size_t _maxFaces = 48;
  bool _ttfStarted = false;
  using Key = uint64_t;
  std::list<Key> _lru;  // front: most recently used
  struct Entry {
    std::unique_ptr<FontFace> Face;
    std::list<Key>::iterator Pos;
  };
  std::unordered_map<Key, Entry> _faces;
};

}  // namespace engine
