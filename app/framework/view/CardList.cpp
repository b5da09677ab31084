/*
 * Covers entries and existing children in one pass that runs to the larger of the two counts.
 */
#include "app/framework/view/CardList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace CardList {

void Fill(engine::GameObject* content, const engine::GameObject* prototype, size_t count,
          const std::function<void(engine::GameObject* card, size_t index)>& bind) {
  if (!content) return;
  auto children = content->Children();
  for (size_t i = 0; i < std::max(count, children.size()); ++i) {
    engine::GameObject* card = i < children.size() ? children[i] : nullptr;
    // With 5 children and 3 entries, cards 3 and 4 are hidden here. A reused card is not
    // reactivated, so showing it again is up to bind.
    if (i >= count) {
      card->SetActive(false);
      continue;
    }
    if (!card && prototype) card = engine::Engine::Current()->Instantiate(prototype, content);
    if (card) bind(card, i);
  }
}

}  // namespace CardList
