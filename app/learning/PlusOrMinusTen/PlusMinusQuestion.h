// PlusMinusQuestion: a sum of the two plus-or-minus games. The operation is drawn first (0 add,
// 1 subtract), then the result a from lowest to highest; a subtraction draws its left number b
// from a to highest and shows b - (b - a); an addition draws b from 0 to a and shows b + (a - b).
// Within 10 the result runs from 1 to 10, within 100 from 0 to 100.
#pragma once
#include <array>

#include "app/learning/LevelMap/GameRandom.h"

struct PlusMinusQuestion {
  int IsAdd = 0;  // 0 addition, 1 subtraction
  int Left = 0;
  int Right = 0;
  int Answer = 0;

  static PlusMinusQuestion Draw(IRandomSource& random, int lowest, int highest);
  // The marking of each of the ten fruits within 10: 1 the left number, 2 the added number,
  // 3 the taken-away fruits of a subtraction (half transparent), 0 hidden.
  std::array<int, 10> FruitStates() const;
};
