// CompareQuestion: one question of the compare game: an answer code k drawn from 0 to 2, then
// the pictures and the number it asks for. 0: more pictures than the number (pictures 2..10,
// number 1..pictures-1); 1: as many (one value 1..10 for both); 2: fewer (number 2..10, pictures
// 1..number-1).
#pragma once
#include "app/learning/LevelMap/GameRandom.h"

struct CompareQuestion {
  int Answer = 1;   // 0 more, 1 as many, 2 fewer
  int Objects = 1;  // pictures shown
  int Number = 1;   // number shown

  static CompareQuestion Draw(IRandomSource& random);
};
