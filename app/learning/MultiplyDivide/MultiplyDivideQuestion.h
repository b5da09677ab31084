// MultiplyDivideQuestion: one question of the multiply and divide game: a choice (0 multiply,
// 1 divide), then factors b and c from 1 to 9. Multiply: b x c = b*c. Divide: b*c / b = c, so
// every division is exact.
#pragma once
#include <string>

#include "app/learning/LevelMap/GameRandom.h"

struct MultiplyDivideQuestion {
  bool IsMultiply = true;
  int First = 1;
  int Second = 1;
  int Answer = 1;

  static MultiplyDivideQuestion Draw(IRandomSource& random);
  // Whether typed digits read as the answer (leading zeros allowed; anything else is wrong).
  bool IsRight(const std::string& typed) const;
};
