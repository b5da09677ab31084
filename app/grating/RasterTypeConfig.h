// RasterTypeConfig: the built-in grating catalogue asset (DataAsset/RasterTypeConfig.json): the
// combination groups (gratings shown in turn, each for its Timer in seconds) and the glow-ball
// picture sets. Reading is lenient per entry: a malformed group, grating or set is left out with a
// warning, so one bad entry never takes the rest of the catalogue with it.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/reflect/FieldCodec.h"

class RasterTypeConfig {
 public:
  // How a grating moves; stored as its number.
  enum class SportsType {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    Clockwise = 4,
    InverseTime = 5,
    ColorFlashing = 6,
    ImageSwitching = 7,
    FrameAnimation = 8
  };

  // One grating of a group; also the record the display component takes.
  struct OldRaster {
    std::string Name;  // a label only
    std::string RasterName;
    SportsType Type = SportsType::Up;
    float Speed = 0;
    float Timer = 0;  // seconds on screen before the group's next grating
  };
  struct OldRasterOrder {
    std::string Name;
    std::vector<OldRaster> OldRasterConfigs;
  };
  // The pictures a glow-ball grating switches to, by the grating's base picture name.
  struct OutergBallRaster {
    std::string Name;
    std::vector<std::string> RasterNames;
  };

  std::vector<OldRasterOrder> OldRasterOrderConfigs;
  std::vector<OutergBallRaster> OutergBallConfigs;

  static engine::Result<RasterTypeConfig> FromJson(const nlohmann::ordered_json& json);
};

using SportsType = RasterTypeConfig::SportsType;
using OldRaster = RasterTypeConfig::OldRaster;
using OldRasterOrder = RasterTypeConfig::OldRasterOrder;
using OutergBallRaster = RasterTypeConfig::OutergBallRaster;

LUMI_ENUM_NAMES(RasterTypeConfig::SportsType, {{"Up", SportsType::Up},
                                               {"Down", SportsType::Down},
                                               {"Left", SportsType::Left},
                                               {"Right", SportsType::Right},
                                               {"Clockwise", SportsType::Clockwise},
                                               {"InverseTime", SportsType::InverseTime},
                                               {"ColorFlashing", SportsType::ColorFlashing},
                                               {"ImageSwitching", SportsType::ImageSwitching},
                                               {"FrameAnimation", SportsType::FrameAnimation}});
