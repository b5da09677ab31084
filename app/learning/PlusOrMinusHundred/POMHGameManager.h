// POMHGameManager: plus or minus within 100: a sum of whole numbers from 0 to 100 on two
// balloons; the child types the result on a digit pad (a digit is appended while the value is
// below 100) and checks it.
#pragma once
#include <vector>

#include "app/learning/PlusOrMinusTen/BaseChooseGameManager.h"
#include "app/learning/PlusOrMinusTen/PlusMinusQuestion.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"

class POMHGameManager : public BaseChooseGameManager {
 public:
  engine::Handle<engine::Text> LeftNumText;
  engine::Handle<engine::Text> RightNumText;
  engine::Handle<engine::Text> AnswerText;
  engine::Handle<engine::Image> SymbolImg;
  engine::Handle<engine::Image> LeftNumImg;
  engine::Handle<engine::Image> RightNumImg;
  engine::SpriteRef AddSprite;
  engine::SpriteRef MinusSprite;
  std::vector<engine::SpriteRef> QiqiuSrites;

  void StartGame() override;
  void RandomAnswer() override;
  void BtnSelectAnswer(int index) override;
  void UpdateUI();
  // The digit rule alone: below 100 the digit is appended, else the value stays.
  static int HandleInput(int value, int digit);
  void BtnClearAnswer();
  void BtnCheckAnswer();

  const PlusMinusQuestion& Question() const { return _question; }
  int SelectedAnswer() const { return _curSelectedAnswer; }

 private:
  PlusMinusQuestion _question;
  int _curSelectedAnswer = 0;
};
