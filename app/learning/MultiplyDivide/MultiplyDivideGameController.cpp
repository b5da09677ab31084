/*
 * Takes typed digits for a multiply or divide question through a fixed cycle: ShowQuestion opens
 * input, the digit and delete handlers edit _userInput, and OnConfirmButtonClick closes input,
 * gives feedback and schedules GoToNextQuestion. The base class counts the questions and calls
 * back into ShowQuestion until the level ends. The handlers share the same guard, so input counts
 * only between ShowQuestion and a confirmed answer.
 */
#include "app/learning/MultiplyDivide/MultiplyDivideGameController.h"

#include "engine/core/GameObject.h"
#include "engine/media/SpriteField.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(MultiplyDivideGameController) {
  t.Base<LevelGameController>();
  t.Field("FirstNumberText", &MultiplyDivideGameController::FirstNumberText);
  t.Field("SecondNumberText", &MultiplyDivideGameController::SecondNumberText);
  t.Field("OperatorImage", &MultiplyDivideGameController::OperatorImage);
  t.Field("MultiplySprite", &MultiplyDivideGameController::MultiplySprite);
  t.Field("DivideSprite", &MultiplyDivideGameController::DivideSprite);
  t.Field("InputText", &MultiplyDivideGameController::InputText);
  t.Field("DeleteBtn", &MultiplyDivideGameController::DeleteBtn);
  t.Field("ConfirmBtn", &MultiplyDivideGameController::ConfirmBtn);
  t.Field("AutoNextDelay", &MultiplyDivideGameController::AutoNextDelay);
  t.Handler("OnNumberButtonClick", &MultiplyDivideGameController::OnNumberButtonClick);
  t.Handler("OnDeleteButtonClick", &MultiplyDivideGameController::OnDeleteButtonClick);
  t.Handler("OnConfirmButtonClick", &MultiplyDivideGameController::OnConfirmButtonClick);
}

LUMI_COMPONENT(MultiplyDivideBtnChoose) {
  t.Field("Number", &MultiplyDivideBtnChoose::Number);
  t.Field("_controller", &MultiplyDivideBtnChoose::_controller);
  t.Handler("OnButtonClick", &MultiplyDivideBtnChoose::OnButtonClick);
}

void MultiplyDivideGameController::StartGame() {
  BeginLevel();
  ShowQuestion();
}

// Resets the input state before the new question is drawn. The confirm button starts disabled
// because nothing is typed yet. AdvanceQuestion has already raised the index when it calls this,
// so ShowProgress shows the new number.
void MultiplyDivideGameController::ShowQuestion() {
  HideResult();
  _userInput.clear();
  _isAnswering = true;
  _hasAnswered = false;
  if (InputText) InputText->SetText("");
  if (ConfirmBtn) ConfirmBtn->SetInteractable(false);
  if (DeleteBtn) DeleteBtn->SetInteractable(true);
  ShowProgress();
  GenerateQuestion();
}

void MultiplyDivideGameController::GenerateQuestion() {
  _question = MultiplyDivideQuestion::Draw(Rand());
  if (FirstNumberText) FirstNumberText->SetText(std::to_string(_question.First));
  if (SecondNumberText) SecondNumberText->SetText(std::to_string(_question.Second));
  if (OperatorImage) OperatorImage->SetSprite(_question.IsMultiply ? MultiplySprite : DivideSprite);
}

void MultiplyDivideGameController::OnNumberButtonClick(int number) {
  if (LevelFinished() || !_isAnswering || _hasAnswered) return;
  // Three digits leave room for the largest answer, 81, even when typed as 081.
  if (_userInput.size() >= kMaxDigits) return;
  // Keeping text lets delete take off the last character and keeps leading zeros visible.
  _userInput += std::to_string(number);
  if (InputText) InputText->SetText(_userInput);
  UpdateConfirmButtonState();
}

void MultiplyDivideGameController::OnDeleteButtonClick() {
  if (LevelFinished() || !_isAnswering || _hasAnswered) return;
  if (_userInput.empty()) return;
  _userInput.pop_back();
  if (InputText) InputText->SetText(_userInput);
  UpdateConfirmButtonState();
}

void MultiplyDivideGameController::UpdateConfirmButtonState() {
  if (ConfirmBtn) ConfirmBtn->SetInteractable(!_userInput.empty());
}

void MultiplyDivideGameController::OnConfirmButtonClick() {
  if (LevelFinished() || !_isAnswering || _hasAnswered || _userInput.empty()) return;
  // Input closes before the delay starts, so a second press cannot count the same question twice
  // or schedule another advance.
  _isAnswering = false;
  _hasAnswered = true;
  if (DeleteBtn) DeleteBtn->SetInteractable(false);
  if (ConfirmBtn) ConfirmBtn->SetInteractable(false);
  GiveFeedback(_question.IsRight(_userInput));
  Invoke("GoToNextQuestion", AutoNextDelay, [this] { GoToNextQuestion(); });
}

void MultiplyDivideGameController::GoToNextQuestion() {
  // After the last question ShowQuestion is not called, so the last mark stays visible and input
  // stays closed.
  AdvanceQuestion([this] { ShowQuestion(); });
}

void MultiplyDivideBtnChoose::OnButtonClick() {
  if (_controller) _controller->OnNumberButtonClick(Number);
}
