// Small value types shared by the engine: 2D vectors, rectangles and colours.
#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Multiplies component by component; the result is a vector, not a dot product.
  constexpr Vec2 Scale(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr bool operator==(const Vec2& o) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner (y grows upwards)
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool Contains(Vec2 p) const {
    // All four edges count as inside, so two rectangles that share an edge both contain the points
    // on it.
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect& o) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color& o) const = default;
  // "#RRGGBB" or "#RRGGBBAA"; false when the text is not such a colour.
  static bool Parse(const char* text, Color& out);
  // Takes 0xRRGGBB; bits above the lowest 24 are ignored, and alpha comes only from its own
  // parameter.
  static constexpr Color Rgb(uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
  }
};

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The right-hand transform applies first: Translate({5, 0}) * Scale({2, 2}) sends (1, 1) to (7,
  // 2), while the reverse order gives (12, 2).
  constexpr Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine Inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale with a zero axis, has no inverse; the
    // identity is returned instead of dividing by zero.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone through the inverted matrix: for scale 2 and tx 5, ia is 0.5 and
    // the new tx is -2.5, so x = 7 returns to 1.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Positive angles turn the x axis towards the y axis: 90 degrees sends (1, 0) to about (0, 1).
  static Affine Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

// t is not clamped: Lerp(10, 20, 1.5) gives 25.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace engine
