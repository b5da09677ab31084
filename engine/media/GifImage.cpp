/*
 * Turns GIF bytes into a list of finished full-canvas pictures with their delays. Decode has
 * giflib read the whole stream out of memory, checks the size and the total bytes, then replays
 * the frames in file order on one canvas and stores a copy of it after each. The order matters
 * because each picture is drawn over what the earlier ones left. FromFile adds the file reading in
 * front, and the time lookups work on the stored delays alone.
 */
#include "engine/media/GifImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Canvases and frame totals above these are refused rather than allocated.
constexpr int MAX_SIDE = 4096;
constexpr size_t MAX_TOTAL_BYTES = size_t(512) << 20;

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
};

// The read callback for giflib. It hands out no more than what is left, so a truncated file gives
// a short count, which giflib takes as a read error. pos stays at or below size, which keeps the
// subtraction from wrapping.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* r = static_cast<MemoryReader*>(gif->UserData);
  if (length <= 0) return 0;
  size_t n = std::min(static_cast<size_t>(length), r->size - r->pos);
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* g) const {
    int err = 0;
    DGifCloseFile(g, &err);
  }
};

}  // namespace

float GifImage::Duration() const {
  float total = 0;
  for (auto& f : _frames) total += f.Delay;
  return total;
}

int GifImage::FrameAt(double seconds) const {
  if (_frames.empty()) return -1;
  double pass = Duration();
  if (pass <= 0) return 0;
  // With delays of 0.1 and 0.2 s, 0.75 s wraps to 0.15; the first frame takes off 0.1 and the
  // remaining 0.05 falls into frame 1. fmod keeps the sign, so a negative time gets one pass
  // added.
  double t = std::fmod(seconds, pass);
  if (t < 0) t += pass;
  for (int i = 0; i < FrameCount(); ++i) {
    if (t < _frames[i].Delay) return i;
    t -= _frames[i].Delay;
  }
  // Reached when rounding leaves a tiny rest: Duration adds up in float while the loop subtracts
  // in double.
  return FrameCount() - 1;
}

Result<std::shared_ptr<const GifImage>> GifImage::Decode(const uint8_t* data, size_t size,
                                                         std::string name) {
  using R = Result<std::shared_ptr<const GifImage>>;
  const std::string label = name.empty() ? "GIF" : "GIF \"" + name + "\"";
  if (!data || size == 0) return R::Fail("cannot decode " + label + ": no bytes");
  MemoryReader reader{data, size};
  int err = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadFromMemory, &err));
  if (!gif) return R::Fail("cannot decode " + label + ": " + GifErrorString(err));
  if (DGifSlurp(gif.get()) != GIF_OK)
    return R::Fail("cannot decode " + label + ": " + GifErrorString(gif->Error));
  const int w = gif->SWidth, h = gif->SHeight;
  if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE)
    return R::Fail("cannot decode " + label + ": unsupported size " + std::to_string(w) + "x" +
                   std::to_string(h));
  if (gif->ImageCount <= 0) return R::Fail("cannot decode " + label + ": no frames");
  const size_t frameBytes = static_cast<size_t>(w) * h * 4;
  // The largest canvas, 4096x4096, takes 64 MiB a frame, so 8 such frames fit and a ninth is
  // refused.
  if (frameBytes * gif->ImageCount > MAX_TOTAL_BYTES)
    return R::Fail("cannot decode " + label + ": too many frames for its size");

  auto image = std::make_shared<GifImage>();
  image->_width = w;
  image->_height = h;
  image->_name = std::move(name);
  image->_frames.reserve(gif->ImageCount);

  // The canvas starts transparent; "restore to background" also clears to transparent, which is
  // what viewers do for animations drawn over a page.
  std::vector<uint8_t> canvas(frameBytes, 0);
  std::vector<uint8_t> saved;  // canvas before the previous frame, for "restore to previous"
  int prevDisposal = DISPOSAL_UNSPECIFIED;
  int prevLeft = 0, prevTop = 0, prevRight = 0, prevBottom = 0;

  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& img = gif->SavedImages[i];
    // These values hold for a frame without a graphics control block: no disposal, no transparent
    // index, and a delay of 0 that becomes 0.1 s below.
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif.get(), i, &gcb);

    // Undo the previous frame as its disposal asks.
    if (prevDisposal == DISPOSE_BACKGROUND) {
      for (int y = prevTop; y < prevBottom; ++y)
        std::memset(&canvas[(static_cast<size_t>(y) * w + prevLeft) * 4], 0,
                    static_cast<size_t>(prevRight - prevLeft) * 4);
    } else if (prevDisposal == DISPOSE_PREVIOUS && !saved.empty()) {
      canvas = saved;
    }
    // Must come after the previous frame is undone and before this one is drawn, so the next round
    // can bring back exactly this state.
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;

    const GifImageDesc& d = img.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    // A frame may reach past the canvas: at Left 90 and Width 20 on a canvas 100 wide, columns 90
    // to 99 are drawn. Rows are still indexed with the unclipped Left, Top and Width, so clipping
    // does not shift the picture.
    const int left = std::clamp(d.Left, 0, w), top = std::clamp(d.Top, 0, h);
    const int right = std::clamp(d.Left + d.Width, 0, w),
              bottom = std::clamp(d.Top + d.Height, 0, h);
    if (map && img.RasterBits) {
      for (int y = top; y < bottom; ++y) {
        const GifByteType* row = img.RasterBits + static_cast<size_t>(y - d.Top) * d.Width;
        uint8_t* out = &canvas[(static_cast<size_t>(y) * w + left) * 4];
        for (int x = left; x < right; ++x, out += 4) {
          int index = row[x - d.Left];
          // Skipped pixels keep what the canvas already shows there.
          if (index == gcb.TransparentColor || index >= map->ColorCount) continue;
          const GifColorType& c = map->Colors[index];
          out[0] = c.Red;
          out[1] = c.Green;
          out[2] = c.Blue;
          out[3] = 255;
        }
      }
    }

    GifFrame frame;
    frame.Rgba = canvas;
    // DelayTime counts hundredths of a second: 5 gives 0.05 s.
    frame.Delay = gcb.DelayTime <= 1 ? 0.1f : gcb.DelayTime / 100.0f;
    image->_frames.push_back(std::move(frame));

    // Disposal takes effect when the next frame begins, so the mode and the clipped rectangle are
    // carried over.
    prevDisposal = gcb.DisposalMode;
    prevLeft = left;
    prevTop = top;
    prevRight = std::max(left, right);
    prevBottom = std::max(top, bottom);
  }
  return std::shared_ptr<const GifImage>(std::move(image));
}

// The path becomes the image's name, so Decode's errors name the file. An empty file fails there
// with "no bytes".
Result<std::shared_ptr<const GifImage>> GifImage::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::shared_ptr<const GifImage>>::Fail("cannot read GIF \"" + path + "\"");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return Decode(bytes.data(), bytes.size(), path);
}

}  // namespace engine
