// VisualStarSet: a score shown on five stars: whole stars filled, the next one filled to the
// fraction, the rest empty; scores at or below 0 show none, at or above 5 all.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class VisualStarSet : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Image>> Images;
  float Number = 0;

  // The fill of each of `count` stars for `num`.
  static std::vector<float> Fills(float num, size_t count);
  void SetStar(float num);
};
