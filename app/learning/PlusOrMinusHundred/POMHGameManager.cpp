/*
 * Builds a plus or minus question and collects a typed whole number. RandomAnswer draws the
 * question, and UpdateUI clears the old input and shows the new operands; the digit and clear
 * handlers then change _curSelectedAnswer until BtnCheckAnswer compares it with the answer. Typing
 * and clearing are ignored while _isChecking or _levelFinished holds.
 */
#include "app/learning/PlusOrMinusHundred/POMHGameManager.h"

#include "engine/media/SpriteField.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(POMHGameManager) {
  t.Base<BaseChooseGameManager>();
  t.Field("LeftNumText", &POMHGameManager::LeftNumText);
  t.Field("RightNumText", &POMHGameManager::RightNumText);
  t.Field("AnswerText", &POMHGameManager::AnswerText);
  t.Field("SymbolImg", &POMHGameManager::SymbolImg);
  t.Field("LeftNumImg", &POMHGameManager::LeftNumImg);
  t.Field("RightNumImg", &POMHGameManager::RightNumImg);
  t.Field("AddSprite", &POMHGameManager::AddSprite);
  t.Field("MinusSprite", &POMHGameManager::MinusSprite);
  t.Field("QiqiuSrites", &POMHGameManager::QiqiuSrites);
  t.Handler("BtnClearAnswer", &POMHGameManager::BtnClearAnswer);
  t.Handler("BtnCheckAnswer", &POMHGameManager::BtnCheckAnswer);
}

void POMHGameManager::StartGame() {
  BeginLevel();
  RandomAnswer();
}

void POMHGameManager::RandomAnswer() {
  UpdateProgress();
  _question = PlusMinusQuestion::Draw(Rand(), 0, 100);
  UpdateUI();
}

void POMHGameManager::UpdateUI() {
  // Clearing returns early while _isChecking is set, so that flag must be down before a new
  // question is shown.
  BtnClearAnswer();
  if (LeftNumText) LeftNumText->SetText(std::to_string(_question.Left));
  // An IsAdd of 0 means plus; other values show the minus sign.
  if (SymbolImg) SymbolImg->SetSprite(_question.IsAdd == 0 ? AddSprite : MinusSprite);
  if (RightNumText) RightNumText->SetText(std::to_string(_question.Right));
  for (auto* image : {LeftNumImg.Get(), RightNumImg.Get()})
    if (!QiqiuSrites.empty()) {
      // Drawn separately for each balloon, so both can get the same picture.
      const auto& balloon = QiqiuSrites[Rand().Range(0, static_cast<int>(QiqiuSrites.size()) - 1)];
      if (image) image->SetSprite(balloon);
    }
}

int POMHGameManager::HandleInput(int value, int digit) {
  // 9 then 9 gives 99, and another 5 gives 995; from 100 up further digits are dropped.
  return value < 100 ? value * 10 + digit : value;
}

void POMHGameManager::BtnSelectAnswer(int index) {
  if (_isChecking || _levelFinished) return;
  _curSelectedAnswer = HandleInput(_curSelectedAnswer, index);
  if (AnswerText) AnswerText->SetText(std::to_string(_curSelectedAnswer));
  if (BtnNext) BtnNext->SetInteractable(true);
}

void POMHGameManager::BtnClearAnswer() {
  if (_isChecking || _levelFinished) return;
  // The cleared value 0 looks the same as a typed 0, so BtnNext stays off until a digit arrives.
  if (BtnNext) BtnNext->SetInteractable(false);
  _curSelectedAnswer = 0;
  if (AnswerText) AnswerText->SetText("");
}

void POMHGameManager::BtnCheckAnswer() {
  Judge(_curSelectedAnswer == _question.Answer);
}
