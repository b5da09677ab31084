// MultiplyDivideGameController: the multiply and divide game's questions: two operands and a
// sign; the child types up to three digits, may delete the last, and confirms; the mark shows
// for AutoNextDelay seconds before the next question.
#pragma once
#include <string>

#include "app/learning/LevelMap/LevelGameController.h"
#include "app/learning/MultiplyDivide/MultiplyDivideQuestion.h"
#include "engine/ui/Button.h"

class MultiplyDivideGameController : public LevelGameController {
 public:
  static inline int CurLevelIndex = 0;
  static constexpr size_t kMaxDigits = 3;

  engine::Handle<engine::Text> FirstNumberText;
  engine::Handle<engine::Text> SecondNumberText;
  engine::Handle<engine::Image> OperatorImage;
  engine::SpriteRef MultiplySprite;
  engine::SpriteRef DivideSprite;
  engine::Handle<engine::Text> InputText;
  engine::Handle<engine::Button> DeleteBtn;
  engine::Handle<engine::Button> ConfirmBtn;
  float AutoNextDelay = 1.5f;

  void StartGame() override;
  void ShowQuestion();
  void GenerateQuestion();
  void OnNumberButtonClick(int number);
  void OnDeleteButtonClick();
  void UpdateConfirmButtonState();
  void OnConfirmButtonClick();
  void GoToNextQuestion();

  const MultiplyDivideQuestion& Question() const { return _question; }
  const std::string& UserInput() const { return _userInput; }

 private:
  MultiplyDivideQuestion _question;
  std::string _userInput;
  bool _isAnswering = false;
  bool _hasAnswered = false;
};

// One digit button: types Number on its controller.
class MultiplyDivideBtnChoose : public engine::Component {
 public:
  int Number = 0;
  engine::Handle<MultiplyDivideGameController> _controller;

  void OnButtonClick();
};
