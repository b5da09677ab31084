// Image: draws a sprite (or a plain colour without one) in its rectangle: Simple (optionally
// keeping the sprite's aspect), Sliced by the sprite's borders, Tiled from the lower-left corner
// at the sprite's size in canvas units, or Filled horizontally, vertically or radially by
// FillAmount. Sizes in canvas units follow the canvas's ReferencePixelsPerUnit over the sprite's
// PixelsPerUnit (times PixelsPerUnitMultiplier for Sliced and Tiled). Mirrored or rotated rects
// draw mirrored or rotated, as the quads carry their corners' texture coordinates.
#pragma once
#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageGeometry.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image : public Graphic {
 public:
  SpriteRef Sprite;
  ImageType Type = ImageType::Simple;
  bool PreserveAspect = false;
  bool FillCenter = true;
  FillMethod Method = FillMethod::Radial360;
  int FillOrigin = 0;
  float FillAmount = 1;
  bool FillClockwise = true;
  float PixelsPerUnitMultiplier = 1;

  void SetSprite(SpriteRef sprite) { Sprite = std::move(sprite); }
  void SetFillAmount(float amount) { FillAmount = Clamp01(amount); }
  // Sizes the rect to the sprite's native size in canvas units (nothing without a sprite).
  void SetNativeSize();

  void Draw(DrawList& list) override;
  Vec2 PreferredSize() const override;

  // Canvas units per sprite pixel (reference pixels per unit of the canvas above / sprite ppu).
  float UnitsPerPixel() const;
  // The quads Draw would emit, in local rectangle space (for tests and effects).
  std::vector<LocalQuad> LocalQuads() const;
};

}  // namespace engine

LUMI_ENUM_NAMES(engine::ImageType, {{"Simple", engine::ImageType::Simple},
                                    {"Sliced", engine::ImageType::Sliced},
                                    {"Tiled", engine::ImageType::Tiled},
                                    {"Filled", engine::ImageType::Filled}});
LUMI_ENUM_NAMES(engine::FillMethod, {{"Horizontal", engine::FillMethod::Horizontal},
                                     {"Vertical", engine::FillMethod::Vertical},
                                     {"Radial90", engine::FillMethod::Radial90},
                                     {"Radial180", engine::FillMethod::Radial180},
                                     {"Radial360", engine::FillMethod::Radial360}});
