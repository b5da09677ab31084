// DrawList: what the interface draws this frame, in order, in screen pixels. Widgets append to
// it; the renderer consumes it. Corners run lower-left, upper-left, upper-right, lower-right.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/Texture.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Corners may form any convex quadrilateral, or a triangle when the last two are equal (radial
// fills): draw a quad as the triangles 0-1-2 and 0-2-3 with the UVs of its corners.
struct DrawQuad {
  Handle<Texture> Tex;  // empty: a plain colour
  Vec2 Corners[4];
  Vec2 UV[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};  // texture coordinates, v down
  Color Tint;
};

struct DrawText {
  std::string Text;
  float FontSize = 40;  // canvas units
  float Scale = 1;      // screen pixels per canvas unit
  Color TextColor{0.176f, 0.176f, 0.176f, 1};
  TextAnchor Alignment = TextAnchor::UpperLeft;
  Vec2 Corners[4];
  Vec2 Size;  // the rectangle in canvas units; zero: taken from the corners
  bool RichText = true;
  bool Wrap = true;
  float LineSpacing = 1;
  float OutlineWidth = 0;  // canvas units; 0: none
  Color OutlineColor{0, 0, 0, 1};
};

// Clip to a screen rectangle until the matching pop (masks).
struct PushClip {
  Rect ScreenRect;
};
struct PopClip {};

using DrawCommand = std::variant<DrawQuad, DrawText, PushClip, PopClip>;

struct DrawList {
  std::vector<DrawCommand> Commands;
  void Clear() { Commands.clear(); }
};

}  // namespace engine

LUMI_ENUM_NAMES(engine::TextAnchor, {{"UpperLeft", engine::TextAnchor::UpperLeft},
                                     {"UpperCenter", engine::TextAnchor::UpperCenter},
                                     {"UpperRight", engine::TextAnchor::UpperRight},
                                     {"MiddleLeft", engine::TextAnchor::MiddleLeft},
                                     {"MiddleCenter", engine::TextAnchor::MiddleCenter},
                                     {"MiddleRight", engine::TextAnchor::MiddleRight},
                                     {"LowerLeft", engine::TextAnchor::LowerLeft},
                                     {"LowerCenter", engine::TextAnchor::LowerCenter},
                                     {"LowerRight", engine::TextAnchor::LowerRight}});
