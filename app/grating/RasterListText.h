// RasterListText: the built-in grating list (TextData/OldAllRasterData.txt), one grating a line:
// "Chinese name,picture name,type,speed", fields after the fourth ignored. Parse keeps the good
// lines in order and leaves out each line that has fewer than four fields (an empty line, the
// piece after a final line feed), an empty name, or a type or speed that is not a number, with a
// warning naming the line.
#pragma once
#include <string>
#include <vector>

#include "app/grating/RasterReceiveData.h"
#include "engine/core/Result.h"

struct RasterListText {
  std::string Text;

  static engine::Result<RasterListText> FromText(const std::string& text) {
    return RasterListText{text};
  }
  static std::vector<RasterReceiveData> Parse(const std::string& text);
};
