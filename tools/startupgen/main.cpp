// startupgen: draws the splash GIF (PowerOn0.gif) and the loading GIF (LoadSceneAsync0.gif) in the
// app's colours and writes them with giflib into OUTPUT_FOLDER/Texture/Gif/InitRuntix/. Shapes are
// anti-aliased by 4x4 supersampling against the warm paper background; the palette holds the
// app's colours and the blends between each pair, so flat areas keep their exact colour.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
constexpr Rgb Hex(uint32_t v) {
  return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
}

const Rgb kPaper = Hex(0xFFF8EC);
const Rgb kBlue = Hex(0x2F80ED);
const Rgb kBlueDark = Hex(0x1F66C4);
const Rgb kAccent = Hex(0xFF9F1C);
const Rgb kWhite = Hex(0xFFFFFF);
const Rgb kSuccess = Hex(0x27AE60);
const Rgb kBlueLight = Hex(0xBFD7F8);

// An ellipse (rx, ry) centred at (cx, cy), filled with one colour. Later shapes cover earlier ones.
struct Shape {
  double cx, cy, rx, ry;
  Rgb colour;
};

class Palette {
 public:
  explicit Palette(const std::vector<Rgb>& keys) {
    for (auto& k : keys) _colours.push_back(k);
    constexpr int kSteps = 12;
    for (size_t i = 0; i < keys.size(); ++i)
      for (size_t j = i + 1; j < keys.size(); ++j)
        for (int s = 1; s < kSteps; ++s) {
          double t = double(s) / kSteps;
          if (_colours.size() >= 256) break;
          _colours.push_back({int(std::lround(keys[i].r + (keys[j].r - keys[i].r) * t)),
                              int(std::lround(keys[i].g + (keys[j].g - keys[i].g) * t)),
                              int(std::lround(keys[i].b + (keys[j].b - keys[i].b) * t))});
        }
    while (_colours.size() < 256) _colours.push_back(keys.front());
  }

  uint8_t Nearest(Rgb c) {
    int key = c.r << 16 | c.g << 8 | c.b;
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    int best = 0;
    long bestD = -1;
    for (size_t i = 0; i < _colours.size(); ++i) {
      long dr = c.r - _colours[i].r, dg = c.g - _colours[i].g, db = c.b - _colours[i].b;
      long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (bestD < 0 || d < bestD) {
        bestD = d;
        best = int(i);
      }
    }
    _cache[key] = uint8_t(best);
    return uint8_t(best);
  }

  ColorMapObject* MakeMap() const {
    std::vector<GifColorType> entries(256);
    for (size_t i = 0; i < 256; ++i)
      entries[i] = {GifByteType(_colours[i].r), GifByteType(_colours[i].g),
                    GifByteType(_colours[i].b)};
    return GifMakeMapObject(256, entries.data());
  }

 private:
  std::vector<Rgb> _colours;
  std::map<int, uint8_t> _cache;
};

// Renders one frame of shapes over the background into palette indices.
std::vector<uint8_t> Render(int w, int h, const std::vector<Shape>& shapes, Palette& palette) {
  constexpr int kSub = 4;
  std::vector<uint8_t> out(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          double px = x + (sx + 0.5) / kSub, py = y + (sy + 0.5) / kSub;
          Rgb c = kPaper;
          for (auto& s : shapes) {
            double dx = (px - s.cx) / s.rx, dy = (py - s.cy) / s.ry;
            if (s.rx > 0 && s.ry > 0 && dx * dx + dy * dy <= 1.0) c = s.colour;
          }
          r += c.r;
          g += c.g;
          b += c.b;
        }
      constexpr int n = kSub * kSub;
      out[size_t(y) * w + x] = palette.Nearest({(r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n});
    }
  return out;
}

bool WriteGif(const std::string& path, int w, int h,
              const std::vector<std::vector<uint8_t>>& frames, int delayCentiseconds,
              const Palette& palette) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) {
    std::fprintf(stderr, "startupgen: cannot write %s: %s\n", path.c_str(), GifErrorString(error));
    return false;
  }
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = palette.MakeMap();
  bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
  // Loop for ever (the NETSCAPE2.0 application extension).
  const unsigned char loop[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
       EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  for (auto& frame : frames) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.DelayTime = delayCentiseconds;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    size_t len = EGifGCBToExtension(&gcb, ext);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
      ok = EGifPutLine(gif, const_cast<GifPixelType*>(frame.data() + size_t(y) * w), w) == GIF_OK;
  }
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (!ok) std::fprintf(stderr, "startupgen: writing %s failed\n", path.c_str());
  return ok;
}

// The splash: a friendly eye (iris, pupil, highlight) that blinks once a loop, ringed by accent
// dots that travel round it and a green dot that follows them.
bool Splash(const std::string& folder) {
  const int w = 600, h = 600, frames = 24;
  Palette palette({kPaper, kBlue, kBlueDark, kAccent, kWhite, kSuccess, kBlueLight});
  std::vector<std::vector<uint8_t>> out;
  const double cx = w / 2.0, cy = h / 2.0;
  for (int f = 0; f < frames; ++f) {
    double phase = 2 * M_PI * f / frames;
    // The lid closes over frames 16 to 19 and opens again.
    double open = 1.0;
    if (f >= 16 && f <= 19) open = std::array<double, 4>{0.55, 0.12, 0.12, 0.55}[f - 16];
    std::vector<Shape> s;
    s.push_back({cx, cy, 250, 250 * 0.999, kBlueLight});
    s.push_back({cx, cy, 235, 235, kPaper});
    for (int i = 0; i < 8; ++i) {
      double a = phase + i * M_PI / 4;
      double r = i == 0 ? 20 : 14;
      s.push_back(
          {cx + 242 * std::cos(a), cy + 242 * std::sin(a), r, r, i == 0 ? kSuccess : kAccent});
    }
    s.push_back({cx, cy, 190, 120 * open + 1, kWhite});
    double look = 16 * std::sin(phase);
    s.push_back({cx + look, cy, 100, std::max(1.0, 100 * open), kBlue});
    s.push_back({cx + look, cy, 46, std::max(1.0, 46 * open), kBlueDark});
    if (open > 0.5) s.push_back({cx + look - 32, cy - 34 * open, 20, 20 * open, kWhite});
    out.push_back(Render(w, h, s, palette));
  }
  return WriteGif(folder + "/PowerOn0.gif", w, h, out, 8, palette);
}

// The loading spinner: twelve dots on a ring; the accent head moves on and the blue tail fades.
bool Loading(const std::string& folder) {
  const int w = 240, h = 240, frames = 12;
  Palette palette({kPaper, kBlue, kAccent, kBlueLight, kWhite});
  std::vector<std::vector<uint8_t>> out;
  for (int f = 0; f < frames; ++f) {
    std::vector<Shape> s;
    for (int i = 0; i < 12; ++i) {
      int age = (f - i + 12) % 12;  // 0: the head
      double a = 2 * M_PI * i / 12 - M_PI / 2;
      double r = age == 0 ? 17 : std::max(8.0, 15 - age * 0.8);
      Rgb c = age == 0 ? kAccent : (age < 5 ? kBlue : kBlueLight);
      s.push_back({120 + 84 * std::cos(a), 120 + 84 * std::sin(a), r, r, c});
    }
    out.push_back(Render(w, h, s, palette));
  }
  return WriteGif(folder + "/LoadSceneAsync0.gif", w, h, out, 6, palette);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: startupgen OUTPUT_FOLDER\n");
    return 2;
  }
  std::string folder = std::string(argv[1]) + "/Texture/Gif/InitRuntix";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "startupgen: cannot create %s: %s\n", folder.c_str(),
                 ec.message().c_str());
    return 1;
  }
  bool ok = Splash(folder) && Loading(folder);
  // giflib creates its files for the user alone; the content server and others read them.
  for (const char* name : {"/PowerOn0.gif", "/LoadSceneAsync0.gif"})
    std::filesystem::permissions(folder + name, std::filesystem::perms(0644), ec);
  if (ok)
    std::printf("startupgen: wrote %s/PowerOn0.gif and LoadSceneAsync0.gif\n", folder.c_str());
  return ok ? 0 : 1;
}
