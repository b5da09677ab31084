/*
 * Builds the quads for the image types by appending to the caller's vector, and keeps no state
 * between calls. Simple, Sliced, Tiled and the straight fills end in PushBox, which takes explicit
 * texture coordinates and drops empty boxes. The radial fills choose a pivot, a start angle and a
 * signed span, and Sector cuts that sweep into triangles with RayExit. Angles are in radians
 * inside Sector, counter-clockwise from the positive x axis, while the tables hold degrees.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::ImageGeometry {
namespace {

constexpr float kPi = 3.14159265358979f;

// A rectangle without width or height gives 0 on that axis instead of dividing by zero.
Vec2 StOf(const Rect& r, Vec2 p) {
  return {r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? (p.y - r.y) / r.height : 0};
}

// Texture coordinates follow from each point's place in the whole rectangle, so a partial fill
// uncovers the sprite without stretching it.
void Push(const Rect& r, Vec2 a, Vec2 b, Vec2 c, Vec2 d, std::vector<LocalQuad>& out) {
  LocalQuad q{{a, b, c, d}, {StOf(r, a), StOf(r, b), StOf(r, c), StOf(r, d)}};
  out.push_back(q);
}

// Callers rely on empty boxes being dropped here: a border of zero makes Sliced pass cells without
// width or height.
void PushBox(Vec2 p0, Vec2 p1, Vec2 s0, Vec2 s1, std::vector<LocalQuad>& out) {
  if (p1.x - p0.x <= 0 || p1.y - p0.y <= 0) return;
  out.push_back({{{p0.x, p0.y}, {p0.x, p1.y}, {p1.x, p1.y}, {p1.x, p0.y}},
                 {{s0.x, s0.y}, {s0.x, s1.y}, {s1.x, s1.y}, {s1.x, s0.y}}});
}

// Where the ray from `c` (inside or on the rectangle) at `angle` leaves the rectangle.
Vec2 RayExit(const Rect& r, Vec2 c, float angle) {
  float dx = std::cos(angle), dy = std::sin(angle);
  // The nearest side the ray faces wins, and sides almost parallel to it are skipped. From the
  // centre of a 100 by 100 square at 45 degrees both distances are about 70.7, so the ray ends in
  // the corner.
  float t = 1e30f;
  if (dx > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
  // Rounding can put the pivot slightly past a side, which makes the distance negative; the ray
  // then ends at the pivot.
  if (t > 1e29f || t < 0) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

// The part of the rectangle inside the sector from `start` over `sweep` radians (negative:
// clockwise) around `c`, as a fan of triangles.
void Sector(const Rect& r, Vec2 c, float start, float sweep, std::vector<LocalQuad>& out) {
  float sign = sweep < 0 ? -1.0f : 1.0f;
  float span = std::fabs(sweep);
  if (span <= 0) return;
  std::vector<float> steps{0, span};
  Vec2 corners[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  // Corners within the sweep become extra steps, as a single triangle between two rays would cut
  // them off. A corner that is itself the pivot has no direction and is skipped.
  for (Vec2 k : corners) {
    Vec2 d = k - c;
    if (d.Length() < 1e-6f) continue;
    // Measures the corner's angle from the start along the sweep, wrapped to 0 to 2 pi. For a
    // clockwise sweep from -90 degrees, a corner at -135 gives 45.
    float phi = sign * (std::atan2(d.y, d.x) - start);
    phi = std::fmod(phi, 2 * kPi);
    if (phi < 0) phi += 2 * kPi;
    if (phi > 1e-6f && phi < span - 1e-6f) steps.push_back(phi);
  }
  std::sort(steps.begin(), steps.end());
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    if (steps[i + 1] - steps[i] < 1e-7f) continue;
    Vec2 a = RayExit(r, c, start + sign * steps[i]);
    Vec2 b = RayExit(r, c, start + sign * steps[i + 1]);
    // Keep the winding of the triangle the same for both directions.
    if (sign > 0)
      Push(r, c, a, b, b, out);
    else
      Push(r, c, b, a, a, out);
  }
}

float Deg(float d) {
  return d * kPi / 180.0f;
}

}  // namespace

// A 200 by 100 rectangle with aspect 1 becomes 100 by 100, moved 50 to the right. An aspect or
// size of zero or less returns the rectangle unchanged.
Rect PreserveAspect(const Rect& r, float aspect) {
  if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
  float w = r.width, h = r.height;
  if (w / h > aspect)
    w = h * aspect;
  else
    h = w / aspect;
  return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

void Simple(const Rect& r, std::vector<LocalQuad>& out) {
  PushBox(r.Min(), r.Max(), {0, 0}, {1, 1}, out);
}

void Sliced(const Rect& r, const SpriteBorder& u, const SpriteBorder& f, bool fillCenter,
            std::vector<LocalQuad>& out) {
  float l = u.Left, rt = u.Right, b = u.Bottom, t = u.Top;
  // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, leaving no middle. The
  // texture fractions stay as they are, so the border art is squeezed, not cropped.
  if (l + rt > r.width && l + rt > 0) {
    float k = r.width / (l + rt);
    l *= k;
    rt *= k;
  }
  if (b + t > r.height && b + t > 0) {
    float k = r.height / (b + t);
    b *= k;
    t *= k;
  }
  float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
  float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
  float ss[4] = {0, f.Left, 1 - f.Right, 1};
  float ts[4] = {0, f.Bottom, 1 - f.Top, 1};
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1 && !fillCenter) continue;
      PushBox({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {ss[ix], ts[iy]},
              {ss[ix + 1], ts[iy + 1]}, out);
    }
}

void Tiled(const Rect& r, Vec2 tile, const Rect& visible, size_t maxQuads,
           std::vector<LocalQuad>& out) {
  // Also guards the divisions by the tile size below.
  if (tile.x <= 0 || tile.y <= 0 || r.width <= 0 || r.height <= 0) return;
  float vx0 = std::max(r.x, visible.x), vy0 = std::max(r.y, visible.y);
  float vx1 = std::min(r.x + r.width, visible.x + visible.width);
  float vy1 = std::min(r.y + r.height, visible.y + visible.height);
  if (vx1 <= vx0 || vy1 <= vy0) return;
  // The first index rounds down and the end index, which is exclusive, rounds up. A fully visible
  // width of 100 with tiles of 30 gives 0 to 4; the last tile starts at 90, is cut to 10 and takes
  // s up to 0.333.
  long ix0 = static_cast<long>(std::floor((vx0 - r.x) / tile.x));
  long ix1 = static_cast<long>(std::ceil((vx1 - r.x) / tile.x));
  long iy0 = static_cast<long>(std::floor((vy0 - r.y) / tile.y));
  long iy1 = static_cast<long>(std::ceil((vy1 - r.y) / tile.y));
  for (long iy = iy0; iy < iy1; ++iy)
    for (long ix = ix0; ix < ix1; ++ix) {
      // The limit counts what the vector already held on entry too.
      if (out.size() >= maxQuads) return;
      float x0 = r.x + ix * tile.x, y0 = r.y + iy * tile.y;
      float x1 = std::min(x0 + tile.x, r.x + r.width), y1 = std::min(y0 + tile.y, r.y + r.height);
      PushBox({x0, y0}, {x1, y1}, {0, 0}, {(x1 - x0) / tile.x, (y1 - y0) / tile.y}, out);
    }
}

void Filled(const Rect& r, FillMethod method, int origin, float amount, bool clockwise,
            std::vector<LocalQuad>& out) {
  // FillAmount is also a plain field, so it can arrive here without the clamp of SetFillAmount.
  amount = Clamp01(amount);
  if (amount <= 0) return;
  Vec2 p0 = r.Min(), p1 = r.Max();
  switch (method) {
    case FillMethod::Horizontal: {
      float w = r.width * amount;
      // Filling from the far side keeps the sprite in place: 0.25 of a width of 200 covers the
      // last 50 units with s from 0.75 to 1.
      if (origin == 1)
        PushBox({p1.x - w, p0.y}, p1, {1 - amount, 0}, {1, 1}, out);
      else
        PushBox(p0, {p0.x + w, p1.y}, {0, 0}, {amount, 1}, out);
      return;
    }
    case FillMethod::Vertical: {
      float h = r.height * amount;
      if (origin == 1)
        PushBox({p0.x, p1.y - h}, p1, {0, 1 - amount}, {1, 1}, out);
      else
        PushBox(p0, {p1.x, p0.y + h}, {0, 0}, {1, amount}, out);
      return;
    }
    case FillMethod::Radial90: {
      // The pivot as a fraction of the rectangle, by origin; inward is the direction that halves
      // the quarter turn.
      static const Vec2 at[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const float inward[4] = {45, -45, -135, 135};
      // Wraps any origin, negative ones included, into the tables: -1 becomes 3.
      int o = ((origin % 4) + 4) % 4;
      Vec2 c{r.x + r.width * at[o].x, r.y + r.height * at[o].y};
      float span = Deg(90) * amount;
      // Starts on one edge of the quarter turn: origin 0 clockwise gives 45 + 45 = 90 degrees, up
      // the left side, and sweeps down towards 0.
      float start = Deg(inward[o]) + (clockwise ? Deg(45) : -Deg(45));
      Sector(r, c, start, clockwise ? -span : span, out);
      return;
    }
    case FillMethod::Radial180: {
      static const Vec2 at[4] = {{.5f, 0}, {0, .5f}, {.5f, 1}, {1, .5f}};
      static const float inward[4] = {90, 0, -90, 180};
      int o = ((origin % 4) + 4) % 4;
      Vec2 c{r.x + r.width * at[o].x, r.y + r.height * at[o].y};
      float span = Deg(180) * amount;
      // The pivot is the middle of a side here, so half the turn is 90: origin 0 clockwise starts
      // at 180 degrees and sweeps over the top towards 0.
      float start = Deg(inward[o]) + (clockwise ? Deg(90) : -Deg(90));
      Sector(r, c, start, clockwise ? -span : span, out);
      return;
    }
    case FillMethod::Radial360: {
      static const float startDeg[4] = {-90, 180, 90, 0};
      int o = ((origin % 4) + 4) % 4;
      float span = Deg(360) * amount;
      Sector(r, r.Center(), Deg(startDeg[o]), clockwise ? -span : span, out);
      return;
    }
  }
}

}  // namespace engine::ImageGeometry
