// ButtonOnClick: marks a button whose taps the click log counts, with its Chinese display name.
// TouchHook (run every frame by the app canvas controller) records a tap that begins on a marked
// button, for a logged-in user who accepted the privacy statement.
#pragma once
#include <string>

#include "engine/core/Component.h"

class ButtonOnClick : public engine::Component {
 public:
  std::string ChinaName;

  // Records one tap of this button (time now, ChinaName, the object's name).
  void AddLogData();

  // The first touch (without one, a press of the left mouse button), in the frame it begins, over
  // an interface element whose topmost hit carries the marker (a marker on a parent of the hit is
  // not looked for).
  static void TouchHook();
};
