// POMTGameManager: plus or minus within 10: a sum with a result from 1 to 10 over a row of ten
// fruits (the two numbers of an addition marked two ways, the taken-away fruits of a
// subtraction half transparent); the child picks the result and checks it.
#pragma once
#include <vector>

#include "app/learning/PlusOrMinusTen/BaseChooseGameManager.h"
#include "app/learning/PlusOrMinusTen/PlusMinusQuestion.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"

// One fruit of the row.
class POMTItem : public engine::Component {
 public:
  engine::Handle<engine::GameObject> State1Obj;
  engine::Handle<engine::GameObject> State2Obj;
  engine::Handle<engine::GameObject> State3Obj;
  engine::Handle<engine::Image> FruitImg;

  void InitItem(int state, const engine::SpriteRef& sprite);
};

class POMTGameManager : public BaseChooseGameManager {
 public:
  engine::Handle<engine::Text> LeftNumText;
  engine::Handle<engine::Text> SymbolText;
  engine::Handle<engine::Text> RightNumText;
  engine::Handle<engine::Text> AnswerText;
  engine::Handle<engine::GameObject> EmptyObj;
  engine::Handle<POMTItem> FruitItem;
  engine::Handle<engine::GameObject> ItemContent;
  std::vector<engine::SpriteRef> FruitSrites;

  void StartGame() override;
  void RandomAnswer() override;
  void BtnSelectAnswer(int index) override;
  void UpdateUI();
  void BtnClearAnswer();
  void BtnCheckAnswer();

  const PlusMinusQuestion& Question() const { return _question; }
  int SelectedAnswer() const { return _curSelectedAnswer; }
  const std::vector<engine::Handle<POMTItem>>& Fruits() const { return _fruitItemList; }

 private:
  PlusMinusQuestion _question;
  int _curSelectedAnswer = 0;
  std::vector<engine::Handle<POMTItem>> _fruitItemList;
};
