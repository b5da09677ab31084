/*
 * Draws the cashier game's denominations and amounts and converts between yuan, jiao and text,
 * without keeping any state between calls.
 */
#include "app/learning/SupermarketCashier/CashierRules.h"

#include <cmath>
#include <set>

#include "app/learning/PlusOrMinusTen/BaseChooseGameManager.h"

namespace CashierRules {

int ToJiao(float yuan) {
  // Rounding matters: 0.7f is slightly below 0.7, so times 10 it is about 6.9999999, which a plain
  // cast would cut to 6.
  return static_cast<int>(std::lround(static_cast<double>(yuan) * 10.0));
}

std::string AmountText(int jiao) {
  int y = jiao / 10, t = jiao % 10;
  if (y != 0 && t == 0) return std::to_string(y) + "元";
  if (y == 0 && t != 0) return std::to_string(t) + "角";
  return std::to_string(y) + "元" + std::to_string(t) + "角";
}

std::optional<std::vector<int>> DrawDenominations(int denominations, int buttons,
                                                  IRandomSource& random) {
  if (buttons < 0 || denominations < buttons) return std::nullopt;
  std::vector<int> out;
  std::set<int> used;
  for (int i = 0; i < buttons; ++i) {
    int index = random.Range(0, denominations - 1);
    // The retries are bounded, and the scan after them finds a free index because fewer than
    // denominations are in use at this point.
    for (int tries = 0; used.count(index) && tries < kMaxRejections; ++tries)
      index = random.Range(0, denominations - 1);
    // A generator that keeps repeating itself: take the first index still free.
    for (int k = 0; used.count(index) && k < denominations; ++k) index = k;
    used.insert(index);
    out.push_back(index);
  }
  return out;
}

Target DrawTarget(const std::vector<int>& buttonDenominations, const std::vector<int>& valuesJiao,
                  IRandomSource& random) {
  Target t;
  t.PieceCount = random.Range(2, kMaxPieces);
  t.Order = BaseChooseGameManager::GetShuffledArray(buttonDenominations, random);
  int s = 0;
  for (int entry : t.Order) {
    if (s >= t.PieceCount) break;
    int c = random.Range(0, 2);
    // The last draw is cut to fit: with a PieceCount of 5, draws of 2, 2 and 2 become 2, 2 and 1.
    // The loop then stops, so Pieces can be shorter than Order.
    if (s + c > t.PieceCount) c = t.PieceCount - s;
    if (entry >= 0 && entry < static_cast<int>(valuesJiao.size())) t.Jiao += valuesJiao[entry] * c;
    t.Pieces.push_back(c);
    s += c;
  }
  return t;
}

}  // namespace CashierRules
