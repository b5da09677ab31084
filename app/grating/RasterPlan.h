// RasterPlan: how one grating is shown, worked out from its picture name, motion and speed
// without touching a scene: which display rect (0 scrolling, 1 rotating, 2 picture switch, -1
// none), the scale value (canvas reference pixels per unit), whether it breathes and at what rate,
// the pictures of the rect's images and the animator state with its rate. Prefixes are matched at
// the start of the name as it stands after the earlier cuts.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/grating/RasterTypeConfig.h"

struct RasterPlan {
  static constexpr int NoRect = -1, ScrollRect = 0, RotateRect = 1, SwitchRect = 2;

  int Rect = NoRect;
  float Scale = 60;
  bool Breathing = false;             // the scale value breathes (_isPictureswitch)
  float BreathingRate = -1;           // _canvasScalerSpeed
  bool Moving = false;                // scrolls or turns every frame (_isBGTypeId)
  std::string TextureName;            // the name as the grade cut left it
  std::vector<std::string> Pictures;  // rect 0: its own image; rects 1, 2: children 0, 1, 2
  std::string State;                  // animator state ("" for the scrolling rect)
  float AnimationRate = 0;

  // Finds a glow-ball set by the base picture name.
  using GlowBallLookup = std::function<std::optional<OutergBallRaster>(const std::string&)>;

  static RasterPlan Make(const std::string& textureName, int type, float speed,
                         const GlowBallLookup& glowBalls);

  // The pieces, each a rule of the display.
  static float AnimationRateFor(float speed);
  // The breathing scale value at `seconds` of game time: 20 up to 170 and back, period 300/rate.
  static float BreathingScale(double seconds, float rate);
  static bool IsThreePicture(const std::string& base);
  // The scrolling rect's offsets have run 3 canvas heights (or widths) away: back to zero.
  static bool ScrollNeedsReset(float minX, float minY, float maxX, float maxY, float width,
                               float height);
};
