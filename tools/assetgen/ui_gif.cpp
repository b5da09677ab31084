// ui_gif: draws the interface's animated pictures and writes them with giflib into
// content/resources/ui/: spinner.gif, a blue arc turning on the warm paper (the waiting sign).
// Edges are blended against the paper, as a GIF has no partial transparency; palette index 0
// is transparent.
//   lumi-assetgen-ui_gif [OUTPUT_FOLDER]
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 96;
constexpr int kFrames = 12;
constexpr int kDelayCs = 8;  // hundredths of a second per frame
constexpr double kPi = 3.14159265358979;

// Coverage of the arc at a pixel centre: a ring whose head is at `head` radians and whose tail
// fades over 270 degrees behind it.
double Arc(double x, double y, double head) {
  double dx = x - kSize / 2.0, dy = y - kSize / 2.0;
  double ring = std::clamp(0.5 - (std::fabs(std::hypot(dx, dy) - 34) - 6), 0.0, 1.0);
  double behind = std::fmod(head - std::atan2(dy, dx) + 4 * kPi, 2 * kPi);
  double tail = 1.5 * kPi;
  return behind > tail ? 0 : ring * (1 - behind / tail);
}

bool WriteSpinner(const std::string& path) {
  int err = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &err);
  if (!gif) return false;
  EGifSetGifVersion(gif, true);
  // Index 0: transparent; 1..255: the paper (#FFF8EC) blended towards the primary (#2F80ED).
  GifColorType colors[256];
  for (int i = 0; i < 256; ++i) {
    double t = i / 255.0;
    colors[i] = {static_cast<GifByteType>(std::lround(255 + (0x2F - 255) * t)),
                 static_cast<GifByteType>(std::lround(248 + (0x80 - 248) * t)),
                 static_cast<GifByteType>(std::lround(236 + (0xED - 236) * t))};
  }
  ColorMapObject* map = GifMakeMapObject(256, colors);
  bool ok = map && EGifPutScreenDesc(gif, kSize, kSize, 8, 0, map) == GIF_OK;
  // Loop forever.
  unsigned char app[] = "NETSCAPE2.0";
  unsigned char loop[3] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, 11, app) == GIF_OK &&
       EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  std::vector<GifPixelType> row(kSize);
  for (int f = 0; ok && f < kFrames; ++f) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_BACKGROUND;
    gcb.DelayTime = kDelayCs;
    gcb.TransparentColor = 0;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, kSize, kSize, false, nullptr) == GIF_OK;
    // Clockwise on screen: y grows downwards, so the head's angle grows.
    double head = 2 * kPi * f / kFrames;
    for (int y = 0; ok && y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        double c = Arc(x + 0.5, y + 0.5, head);
        row[x] =
            c <= 0.02 ? 0 : static_cast<GifPixelType>(std::clamp(std::lround(c * 255), 1L, 255L));
      }
      ok = EGifPutLine(gif, row.data(), kSize) == GIF_OK;
    }
  }
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : std::string(LUMI_SOURCE_DIR) + "/content/resources/ui";
  std::filesystem::create_directories(folder);
  std::string path = folder + "/spinner.gif";
  if (!WriteSpinner(path)) {
    std::fprintf(stderr, "ui_gif: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("wrote %s\n", path.c_str());
  return 0;
}
