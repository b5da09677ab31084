/*
 * Turns a score into one fill per star image. Fills only calculates; SetStar applies the result
 * and keeps the score in Number, where VisualTeacherEvaluation reads it back.
 */
#include "app/pages/VisualDevelopment/VisualStarSet.h"

#include <cmath>

#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(VisualStarSet) {
  t.Field("Images", &VisualStarSet::Images);
  t.Field("Number", &VisualStarSet::Number);
  t.Handler("SetStar", &VisualStarSet::SetStar);
}

std::vector<float> VisualStarSet::Fills(float num, size_t count) {
  std::vector<float> fills(count, 0.0f);
  // Not a number counts as no score.
  if (!(num > 0)) return fills;
  // Also keeps huge or infinite scores away from the cast to size_t below.
  if (num >= 5) {
    for (auto& f : fills) f = 1;
    return fills;
  }
  size_t k = static_cast<size_t>(std::floor(num));
  for (size_t i = 0; i < k && i < count; ++i) fills[i] = 1;
  // For 3.4 on five stars k is 3: the first three are 1, the fourth gets about 0.4 and the last
  // stays 0. With only three stars the fraction has no place and is dropped.
  if (k < count) fills[k] = num - static_cast<float>(k);
  return fills;
}

void VisualStarSet::SetStar(float num) {
  // Stored as given, without limiting it to the range 0 to 5.
  Number = num;
  auto fills = Fills(num, Images.size());
  for (size_t i = 0; i < Images.size(); ++i)
    if (Images[i]) Images[i]->SetFillAmount(fills[i]);
}
