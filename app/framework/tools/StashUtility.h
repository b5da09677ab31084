// StashUtility: the two shuffles. Draws come from engine::Random.
#pragma once
#include <utility>
#include <vector>

#include "app/framework/tools/UtilityTool.h"
#include "engine/core/Random.h"

class UtilityTool::StashUtility {
 public:
  // Moves every item of `ts` into a new list, drawing each time among the remaining items but the
  // last one; `ts` is empty afterwards and its last item always ends last (two items keep their
  // order). Items are taken by position, so equal items are fine.
  template <typename T>
  static std::vector<T> RandomSortA(std::vector<T>& ts) {
    std::vector<T> result;
    result.reserve(ts.size());
    while (!ts.empty()) {
      int index = engine::Random::Range(0, static_cast<int>(ts.size()) - 1);
      result.push_back(std::move(ts[static_cast<size_t>(index)]));
      ts.erase(ts.begin() + index);
    }
    return result;
  }

  // A new list; each item of `ts` in order goes in at a position drawn from 0 to the list's
  // current count minus one, so the first item always ends last. `ts` is unchanged.
  template <typename T>
  static std::vector<T> RandomSortB(const std::vector<T>& ts) {
    std::vector<T> result;
    result.reserve(ts.size());
    for (const T& item : ts) {
      int at = engine::Random::Range(0, static_cast<int>(result.size()));
      result.insert(result.begin() + at, item);
    }
    return result;
  }
};
