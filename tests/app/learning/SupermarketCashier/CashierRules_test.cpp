// The cashier's sums in whole jiao: amount texts, denominations per button, amounts that the
// buttons can always pay within ten pieces, and the drift of single-precision yuan.
#include <gtest/gtest.h>

#include <set>

#include "app/learning/SupermarketCashier/CashierRules.h"
#include "engine/core/Random.h"
#include "tests/app/learning/LevelMap/ScriptedRandom.h"

namespace {
// The six denominations of the scene: 1角, 5角, 1元, 5元, 10元, 20元.
const std::vector<float> kYuan{0.1f, 0.5f, 1.0f, 5.0f, 10.0f, 20.0f};

std::vector<int> Jiao() {
  std::vector<int> v;
  for (float y : kYuan) v.push_back(CashierRules::ToJiao(y));
  return v;
}
}  // namespace

TEST(CashierRules, AmountTexts) {
  struct Case {
    int jiao;
    const char* text;
  } cases[] = {{0, "0元0角"},  {30, "3元"}, {7, "7角"},    {123, "12元3角"},
               {25, "2元5角"}, {1, "1角"},  {200, "20元"}, {301, "30元1角"}};
  for (auto c : cases) EXPECT_EQ(CashierRules::AmountText(c.jiao), c.text) << c.jiao;
  // A float sum just under a whole amount still reads as that amount.
  EXPECT_EQ(CashierRules::AmountText(CashierRules::ToJiao(2.9999998f)), "3元");
}

TEST(CashierRules, WholeJiaoMatchWhereFloatSumsDrift) {
  // 20元 + 1角 - 20元 against 1角: in single precision the two sums differ.
  float counter = 20.0f;
  counter += 0.1f;
  counter -= 20.0f;
  EXPECT_NE(counter, 0.1f);
  int counterJiao =
      CashierRules::ToJiao(20.0f) + CashierRules::ToJiao(0.1f) - CashierRules::ToJiao(20.0f);
  EXPECT_EQ(counterJiao, CashierRules::ToJiao(0.1f));
  // One jiao more or less is a different amount.
  EXPECT_NE(counterJiao + 1, CashierRules::ToJiao(0.1f));
  // Ten 1角 pieces pay 1元 exactly.
  int ten = 0;
  for (int i = 0; i < 10; ++i) ten += CashierRules::ToJiao(0.1f);
  EXPECT_EQ(ten, CashierRules::ToJiao(1.0f));
}

TEST(CashierRules, SixDifferentDenominationsAndABoundedDraw) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    engine::Random::Seed(seed);
    auto d = CashierRules::DrawDenominations(6, 6, GameRandom::Default());
    ASSERT_TRUE(d);
    EXPECT_EQ(std::set<int>(d->begin(), d->end()).size(), 6u);
  }
  // Fewer denominations than buttons is refused.
  ScriptedRandom r;
  EXPECT_FALSE(CashierRules::DrawDenominations(5, 6, r));
  EXPECT_TRUE(r.Asked.empty());
  // A source that always answers 0 still ends, with six different indices.
  struct Stuck : IRandomSource {
    int calls = 0;
    int Range(int, int) override {
      ++calls;
      return 0;
    }
    float RangeReal(float lo, float) override { return lo; }
  } stuck;
  auto d = CashierRules::DrawDenominations(6, 6, stuck);
  ASSERT_TRUE(d);
  EXPECT_EQ(std::set<int>(d->begin(), d->end()).size(), 6u);
  EXPECT_LE(stuck.calls, 6 * (CashierRules::kMaxRejections + 1));
}

TEST(CashierRules, EveryAmountIsPayableWithTheButtonsInTenPieces) {
  auto values = Jiao();
  std::set<int> amounts;
  for (unsigned seed = 1; seed <= 500; ++seed) {
    engine::Random::Seed(seed);
    auto buttons = *CashierRules::DrawDenominations(6, 6, GameRandom::Default());
    auto t = CashierRules::DrawTarget(buttons, values, GameRandom::Default());
    ASSERT_GE(t.PieceCount, 2);
    ASSERT_LE(t.PieceCount, 10);
    ASSERT_EQ(std::multiset<int>(t.Order.begin(), t.Order.end()),
              std::multiset<int>(buttons.begin(), buttons.end()));
    int pieces = 0, sum = 0;
    for (size_t i = 0; i < t.Pieces.size(); ++i) {
      ASSERT_GE(t.Pieces[i], 0);
      ASSERT_LE(t.Pieces[i], 2);
      pieces += t.Pieces[i];
      sum += t.Pieces[i] * values[t.Order[i]];
    }
    ASSERT_LE(pieces, t.PieceCount);
    ASSERT_LE(pieces, CashierRules::kMaxPieces);
    ASSERT_EQ(sum, t.Jiao);
    amounts.insert(t.Jiao);
  }
  EXPECT_GT(amounts.size(), 100u);
}
