// GifImage: a decoded animated GIF, every frame composed onto the full canvas (disposal and
// transparency applied) as RGBA rows top to bottom, with its delay in seconds. Immutable once
// decoded, shared by players (std::shared_ptr<const GifImage>).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

struct GifFrame {
  std::vector<uint8_t> Rgba;  // Width * Height * 4
  float Delay = 0.1f;         // seconds this frame stays
};

class GifImage {
 public:
  // Decodes GIF bytes. Delays of 10 ms or less count as 100 ms, as browsers show them.
  static Result<std::shared_ptr<const GifImage>> Decode(const uint8_t* data, size_t size,
                                                        std::string name = "");
  static Result<std::shared_ptr<const GifImage>> FromFile(const std::string& path);

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::string& Name() const { return _name; }
  const std::vector<GifFrame>& Frames() const { return _frames; }
  int FrameCount() const { return static_cast<int>(_frames.size()); }
  // Sum of the delays: one pass of the animation.
  float Duration() const;
  // The frame shown `seconds` after the start of a pass (wrapped into one pass).
  int FrameAt(double seconds) const;

 private:
  int _width = 0, _height = 0;
  std::string _name;
  std::vector<GifFrame> _frames;
};

}  // namespace engine
