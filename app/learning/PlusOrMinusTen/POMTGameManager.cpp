/*
 * Plays a plus-or-minus game whose numbers stay within 10. StartGame resets the level, builds the
 * row of fruits and calls RandomAnswer, which draws a question and has UpdateUI clear the old pick
 * and show the new sum. The player's pick is kept in _curSelectedAnswer until BtnCheckAnswer
 * compares it with the question's answer and hands the verdict to the inherited Judge. The base
 * class calls RandomAnswer again when the next question is due.
 */
#include "app/learning/PlusOrMinusTen/POMTGameManager.h"

#include "engine/core/Engine.h"
#include "engine/media/SpriteField.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(POMTItem) {
  t.Field("State1Obj", &POMTItem::State1Obj);
  t.Field("State2Obj", &POMTItem::State2Obj);
  t.Field("State3Obj", &POMTItem::State3Obj);
  t.Field("FruitImg", &POMTItem::FruitImg);
}

LUMI_COMPONENT(POMTGameManager) {
  t.Base<BaseChooseGameManager>();
  t.Field("LeftNumText", &POMTGameManager::LeftNumText);
  t.Field("SymbolText", &POMTGameManager::SymbolText);
  t.Field("RightNumText", &POMTGameManager::RightNumText);
  t.Field("AnswerText", &POMTGameManager::AnswerText);
  t.Field("EmptyObj", &POMTGameManager::EmptyObj);
  t.Field("FruitItem", &POMTGameManager::FruitItem);
  t.Field("ItemContent", &POMTGameManager::ItemContent);
  t.Field("FruitSrites", &POMTGameManager::FruitSrites);
  t.Handler("BtnClearAnswer", &POMTGameManager::BtnClearAnswer);
  t.Handler("BtnCheckAnswer", &POMTGameManager::BtnCheckAnswer);
}

// State 0 hides the picture and all three state objects; state 3 keeps the picture at half
// opacity.
void POMTItem::InitItem(int state, const engine::SpriteRef& sprite) {
  if (State1Obj) State1Obj->SetActive(state == 1);
  if (State2Obj) State2Obj->SetActive(state == 2);
  if (State3Obj) State3Obj->SetActive(state == 3);
  if (FruitImg) {
    FruitImg->Tint = engine::Color{1, 1, 1, state == 3 ? 0.5f : 1.0f};
    FruitImg->Owner()->SetActive(state != 0);
    FruitImg->SetSprite(sprite);
  }
}

void POMTGameManager::StartGame() {
  // This must come before RandomAnswer: it clears the two flags that would make BtnClearAnswer
  // return early and leave the old pick in place.
  BeginLevel();
  _fruitItemList.clear();
  engine::Engine* e = engine::Engine::Current();
  if (e && FruitItem && ItemContent)
    for (int i = 0; i < 10; ++i) {
      engine::GameObject* copy = e->Instantiate(FruitItem->Owner(), ItemContent.Get());
      if (!copy) break;
      copy->SetName("Fruit_" + std::to_string(i));
      copy->SetActive(true);
      _fruitItemList.emplace_back(copy->GetComponent<POMTItem>());
    }
  RandomAnswer();
}

void POMTGameManager::RandomAnswer() {
  UpdateProgress();
  _question = PlusMinusQuestion::Draw(Rand(), 1, 10);
  UpdateUI();
}

void POMTGameManager::UpdateUI() {
  BtnClearAnswer();
  engine::SpriteRef fruit;
  if (!FruitSrites.empty())
    fruit = FruitSrites[Rand().Range(0, static_cast<int>(FruitSrites.size()) - 1)];
  auto states = _question.FruitStates();
  for (size_t i = 0; i < _fruitItemList.size() && i < states.size(); ++i)
    if (_fruitItemList[i]) _fruitItemList[i]->InitItem(states[i], fruit);
  if (LeftNumText) LeftNumText->SetText(std::to_string(_question.Left));
  if (SymbolText) SymbolText->SetText(_question.IsAdd == 1 ? "-" : "+");
  if (RightNumText) RightNumText->SetText(std::to_string(_question.Right));
}

// The index is the chosen number itself, not a position: it is shown as text and later compared
// with the answer.
void POMTGameManager::BtnSelectAnswer(int index) {
  if (_isChecking || _levelFinished) return;
  _curSelectedAnswer = index;
  if (AnswerText) AnswerText->SetText(std::to_string(index));
  if (EmptyObj) EmptyObj->SetActive(false);
  if (BtnNext) BtnNext->SetInteractable(true);
}

void POMTGameManager::BtnClearAnswer() {
  if (_isChecking || _levelFinished) return;
  if (BtnNext) BtnNext->SetInteractable(false);
  // Answers run from 1 to 10 here, so 0 stands for no pick and cannot be judged right.
  _curSelectedAnswer = 0;
  if (AnswerText) AnswerText->SetText("");
  if (EmptyObj) EmptyObj->SetActive(true);
}

void POMTGameManager::BtnCheckAnswer() {
  Judge(_curSelectedAnswer == _question.Answer);
}
