// RasterReceiveData: one grating of the built-in grating list. A new record is empty.
#pragma once
#include <string>

struct RasterReceiveData {
  std::string RasterCNName;  // Chinese display name, the lookup key
  std::string RasterName;    // picture name, with optional grade and kind prefixes
  int RasterTypeID = 0;      // a RasterTypeConfig::SportsType value
  float RasterSpeed = 0;     // unit depends on the motion
};
