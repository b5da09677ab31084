// FrameDiff: what of the screen a new DrawList changes against the one drawn before it. Two
// frames whose commands, textures (by id and version) and clips are all the same change nothing;
// otherwise the commands that differ give the regions to draw again (the old command's pixels and
// the new one's): pair by pair when both lists are as long, else the run between their common
// start and common end. Overlapping regions are merged; past a few, all become one. A changed clip, a
// different output or no earlier frame means the whole target. Screen pixels throughout.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

namespace engine {

class Renderer;

struct FrameChange {
  enum class Kind { None, Region, Whole };
  Kind What = Kind::Whole;
  std::vector<Rect> Areas;  // Region: what to draw again, screen pixels (top-left origin)
  Rect Area;                // Region: the rectangle around all of them
};

class FrameDiff {
 public:
  // Where a text command puts pixels (the renderer places it); nullopt-like empty rect: nothing.
  using TextBounds = std::function<Rect(const DrawText&)>;

  // `screen` bounds every region; a region above `wholeShare` of the screen is drawn whole.
  FrameChange Compare(const DrawList& now, Rect screen, const TextBounds& textBounds,
                      float wholeShare = 0.6f) const;
  // Draws `now` onto the renderer's target as far as it changed since the frame this object
  // drew there last: not at all, a region (when `partial`: the target keeps its pixels between
  // frames) or whole. Someone else's draw on the renderer, or a new background, means whole.
  FrameChange Draw(Renderer& renderer, const DrawList& now, Color background, bool partial);
  // Keeps `now` (and its textures' versions) as the frame on the target.
  void Remember(const DrawList& now);
  // The target lost its pixels (resized, exposed, recreated): the next frame is drawn whole.
  void Forget() { _valid = false; }
  bool HasFrame() const { return _valid; }

 private:
  struct Seen {
    uint64_t TextureId = 0;
    uint64_t Version = 0;
  };
  static Seen SeenOf(const DrawCommand& c);
  bool SameAt(const DrawCommand& now, size_t oldIndex) const;

  DrawList _last;
  Color _background;
  uint64_t _serial = 0;  // the renderer's draw count after this object's last draw
  std::vector<Seen> _seen;  // per command of _last
  bool _valid = false;
};

}  // namespace engine
