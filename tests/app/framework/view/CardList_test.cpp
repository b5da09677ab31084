// The cards of a list on the children of its content object: existing cards are used first and
// in order, missing ones are copied from the prototype, the ones past the list are hidden and
// used again by a longer list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/view/CardList.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

class CardListTest : public engine::EngineFixture {
 protected:
  // Binds entry i by naming its card "card<i>"; returns the cards bound, in order.
  std::vector<engine::GameObject*> Fill(size_t count, const engine::GameObject* prototype) {
    std::vector<engine::GameObject*> bound;
    CardList::Fill(content, prototype, count, [&](engine::GameObject* card, size_t i) {
      EXPECT_EQ(i, bound.size()) << "entries are bound in order";
      card->SetName("card" + std::to_string(i));
      card->SetActive(true);
      bound.push_back(card);
    });
    return bound;
  }
  engine::GameObject* content = engine.CreateObject("Content");
  engine::GameObject* prototype = engine.CreateObject("Prototype");
};

TEST_F(CardListTest, ListsLongerAndShorterThanTheCardsThere) {
  engine::GameObject* first = engine.CreateObject("first", content);
  struct Step {
    size_t count;
    int children;  // after the fill
    int active;
  } steps[] = {{3, 3, 3}, {1, 3, 1}, {0, 3, 0}, {4, 4, 4}, {2, 4, 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.count);
    auto bound = Fill(s.count, prototype);
    ASSERT_EQ(bound.size(), s.count);
    auto children = content->Children();
    EXPECT_EQ(static_cast<int>(children.size()), s.children);
    int active = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      if (i < s.count) EXPECT_EQ(children[i], bound[i]) << "entry " << i << " on child " << i;
      if (i >= s.count) EXPECT_FALSE(children[i]->ActiveSelf()) << "child " << i << " hidden";
      active += children[i]->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(active, s.active);
    EXPECT_EQ(children[0], first) << "the card that was there is used first";
  }
  EXPECT_EQ(prototype->Parent(), nullptr) << "the prototype stays where it was";
}

TEST_F(CardListTest, WithoutAPrototypeOnlyTheCardsThereAreBound) {
  engine.CreateObject("a", content);
  auto bound = Fill(3, nullptr);
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(content->ChildCount(), 1);
  EXPECT_EQ(Fill(2, nullptr).size(), 1u);
  CardList::Fill(nullptr, prototype, 2, [](engine::GameObject*, size_t) {
    ADD_FAILURE() << "no content, nothing to bind";
  });
}

}  // namespace
