// CardList: the cards of a scrolling list as the children of its content object. Entry i goes on
// child i when there is one, else on a new copy of the prototype card; children past the last
// entry are hidden (kept for the next, longer list).
#pragma once
#include <cstddef>
#include <functional>

namespace engine {
class GameObject;
}

namespace CardList {

// Calls `bind` with the card of each of the `count` entries, in order. A missing card with no
// prototype (or whose copy fails) is skipped.
void Fill(engine::GameObject* content, const engine::GameObject* prototype, size_t count,
          const std::function<void(engine::GameObject* card, size_t index)>& bind);

}  // namespace CardList
