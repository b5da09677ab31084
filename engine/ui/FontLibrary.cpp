/*
 * Turns a font file into ready faces for text drawing. Open settles on one file, starts SDL_ttf
 * when needed and stores the path only after a trial open; Face then opens that file per size,
 * bold and outline, and keeps the results in a map with a recency list beside it. Both containers
 * hold the same keys and must change together. A FontFace pointer lasts until its face is evicted
 * or the library is reopened or destroyed, so fetch it again rather than store it.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/platform/Settings.h"

namespace engine {
namespace {

constexpr const char* kFamily = "WenQuanYi Micro Hei";

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes of non-ASCII names can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int FontFace::Advance(uint32_t cp) {
  auto it = _advances.find(cp);
  if (it != _advances.end()) return it->second;
  int minx, maxx, miny, maxy, adv = 0;
  // A failed lookup is cached as width 0 too, so a missing glyph is not queried again.
  if (TTF_GlyphMetrics32(Font, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
  _advances.emplace(cp, adv);
  return adv;
}

FontLibrary::FontLibrary() = default;

// Fonts must be closed before TTF_Quit, which runs only if TTF_Init succeeded here.
FontLibrary::~FontLibrary() {
  Close();
  if (_ttfStarted) TTF_Quit();
}

std::string FontLibrary::FindByFamily(const std::string& family) {
  if (!FcInit()) return "";
  std::string found;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pat) return "";
  // fontconfig needs both substitution steps done on the pattern before FcFontMatch can match it
  // properly.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match && result == FcResultMatch) {
    // fontconfig always answers with some font; only a face of the asked family counts.
    bool sameFamily = false;
    FcChar8* fam = nullptr;
    // A font may carry several family names, for example in different languages, so each is
    // compared, ignoring case.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
      if (Lower(reinterpret_cast<const char*>(fam)) == Lower(family)) sameFamily = true;
    FcChar8* file = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      found = reinterpret_cast<const char*>(file);
  }
  // The fam and file strings belong to the match pattern; the path was copied into found before
  // this frees them.
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  return found;
}

Result<void> FontLibrary::Open(const std::string& path) {
  // Cached faces came from the previous file, so they go first. With the path cleared as well, a
  // failed Open leaves the library closed, not on the old font.
  Close();
  _path.clear();
  std::string file = path;
  std::string origin = "the given path";
  if (file.empty()) {
    file = Settings::Instance().Get("font");
    origin = "the \"font\" setting";
  }
  if (file.empty()) {
    file = FindByFamily(kFamily);
    origin = "fontconfig";
    if (file.empty())
      return Result<void>::Fail(std::string("font \"") + kFamily +
                                "\" not found (install fonts-wqy-microhei or set the \"font\" "
                                "setting to a font file)");
  }
  std::error_code ec;
  // The error_code overload reports a bad path as false instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec))
    return Result<void>::Fail("font file " + file + " (from " + origin + ") does not exist");
  if (!_ttfStarted) {
    if (TTF_Init() != 0) return Result<void>::Fail(std::string("SDL_ttf: ") + TTF_GetError());
    _ttfStarted = true;
  }
  // The probe size does not matter later; this only proves that SDL_ttf can read the file.
  TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 16, 0);
  if (!probe)
    return Result<void>::Fail("font file " + file + " cannot be opened: " + TTF_GetError());
  TTF_CloseFont(probe);
  _path = file;
  _faceIndex = 0;
  return {};
}

FontFace* FontLibrary::Face(int pixelSize, bool bold, int outline) {
  if (_path.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1000);
  outline = std::clamp(outline, 0, 100);
  // Packs the three values into separate bits: size below bit 16 (the clamp to 1000 keeps it
  // there), bold at bit 16, outline from bit 17. Size 24, bold, outline 2 gives 24 + 65536 +
  // 262144 = 327704.
  Key key = static_cast<Key>(pixelSize) | (static_cast<Key>(bold) << 16) |
            (static_cast<Key>(outline) << 17);
  auto it = _faces.find(key);
  if (it != _faces.end()) {
    // Splicing moves the node to the front without invalidating iterators, so the stored Pos stays
    // right.
    _lru.splice(_lru.begin(), _lru, it->second.Pos);
    return it->second.Face.get();
  }
  TTF_Font* f = TTF_OpenFontIndex(_path.c_str(), pixelSize, _faceIndex);
  if (!f) return nullptr;
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  TTF_SetFontKerning(f, 0);  // advances are summed per glyph, so drawing must not kern either
  if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  auto face = std::make_unique<FontFace>();
  face->Font = f;
  face->PixelSize = pixelSize;
  face->Bold = bold;
  face->Outline = outline;
  face->Ascent = TTF_FontAscent(f);
  face->Height = TTF_FontHeight(f);
  face->LineSkip = TTF_FontLineSkip(f);
  // Evicts before inserting, so the new face fits within the limit: with 48 cached and a limit of
  // 48, one is closed. After SetMaxFaces lowers the limit, the surplus is closed at the next miss.
  while (_faces.size() >= _maxFaces && !_lru.empty()) {
    auto old = _faces.find(_lru.back());
    TTF_CloseFont(old->second.Face->Font);
    _faces.erase(old);
    _lru.pop_back();
  }
  _lru.push_front(key);
  FontFace* raw = face.get();
  _faces.emplace(key, Entry{std::move(face), _lru.begin()});
  return raw;
}

void FontLibrary::Close() {
  for (auto& [k, e] : _faces) TTF_CloseFont(e.Face->Font);
  _faces.clear();
  _lru.clear();
}

}  // namespace engine
