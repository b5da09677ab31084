// ImageGeometry: the quads of an image in its local rectangle space (y up), with sprite-relative
// texture coordinates (s, t in 0..1, t up), for the four image types. Pure functions: Image maps
// the result to screen pixels and texture UVs.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/Sprite.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct LocalQuad {
  Vec2 P[4];   // lower-left, upper-left, upper-right, lower-right (or a triangle: P[2] == P[3])
  Vec2 ST[4];  // sprite-relative texture coordinates, t up
};

namespace ImageGeometry {

// The rectangle `r` shrunk to the aspect `aspect` (width / height), centred.
Rect PreserveAspect(const Rect& r, float aspect);
void Simple(const Rect& r, std::vector<LocalQuad>& out);
// Borders in local units (left, bottom, right, top), sprite borders as fractions of its size;
// borders wider than the rectangle shrink in proportion.
void Sliced(const Rect& r, const SpriteBorder& units, const SpriteBorder& fractions,
            bool fillCenter, std::vector<LocalQuad>& out);
// Whole tiles of `tile` size laid from the lower-left corner, the last ones cut; only tiles that
// meet `visible` are produced, at most `maxQuads`.
void Tiled(const Rect& r, Vec2 tile, const Rect& visible, size_t maxQuads,
           std::vector<LocalQuad>& out);
// `origin`: Horizontal 0 left 1 right; Vertical 0 bottom 1 top; Radial90 0 lower-left,
// 1 upper-left, 2 upper-right, 3 lower-right corner; Radial180 and Radial360 0 bottom, 1 left,
// 2 top, 3 right.
void Filled(const Rect& r, FillMethod method, int origin, float amount, bool clockwise,
            std::vector<LocalQuad>& out);

}  // namespace ImageGeometry
}  // namespace engine
