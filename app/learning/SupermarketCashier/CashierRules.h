// CashierRules: the cashier game's sums, kept in whole jiao so that a counter that pays the
// amount always matches it exactly (sums of single-precision yuan drift in the last place).
// Denominations: six different ones for the six buttons, drawn by rejection with a bound, so a
// draw always ends; fewer denominations than buttons is refused. The amount to pay: a piece
// count from 2 to 10, then 0 to 2 pieces of each button's denomination in shuffled order while
// the count is not met.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/learning/LevelMap/GameRandom.h"

namespace CashierRules {

constexpr int kMaxPieces = 10;
// Rejected draws allowed before the first unused index is taken.
constexpr int kMaxRejections = 1000;

// Yuan (as the scene gives denominations) to whole jiao, rounded to the nearest.
int ToJiao(float yuan);
// "3元", "7角", "12元3角", "0元0角".
std::string AmountText(int jiao);
// One denomination index per button, all different; none when `denominations` < `buttons`.
std::optional<std::vector<int>> DrawDenominations(int denominations, int buttons,
                                                  IRandomSource& random);

struct Target {
  int PieceCount = 0;       // aimed at; the amount may use fewer pieces
  int Jiao = 0;             // the amount to pay
  std::vector<int> Order;   // the buttons' denominations in the shuffled order used
  std::vector<int> Pieces;  // pieces of each entry of Order
};
// `buttonDenominations` holds each button's denomination index; `valuesJiao` each
// denomination's value.
Target DrawTarget(const std::vector<int>& buttonDenominations, const std::vector<int>& valuesJiao,
                  IRandomSource& random);

}  // namespace CashierRules
