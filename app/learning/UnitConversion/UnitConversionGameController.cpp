/*
 * Runs the question loop: StartGame leads to ShowQuestion, OnOptionClick judges the pick and
 * queues OnNextButtonClick, and that returns to ShowQuestion through AdvanceQuestion. The flag
 * _hasAnswered splits each round in two: a pick counts only while it is false, moving on only
 * while it is true. Option texts and result images are indexed by the same slot number that a
 * click passes in.
 */
#include "app/learning/UnitConversion/UnitConversionGameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(UnitConversionGameController) {
  t.Base<LevelGameController>();
  t.Field("QuestionText", &UnitConversionGameController::QuestionText);
  t.Field("OptionButtons", &UnitConversionGameController::OptionButtons);
  t.Field("OptionTexts", &UnitConversionGameController::OptionTexts);
  t.Field("ResultImages", &UnitConversionGameController::ResultImages);
  t.Field("MixedFormatProbability", &UnitConversionGameController::MixedFormatProbability);
  t.Handler("OnOptionClick", &UnitConversionGameController::OnOptionClick);
  t.Handler("OnNextButtonClick", &UnitConversionGameController::OnNextButtonClick);
}

namespace {
const char* const kNextKey = "UnitConversionNext";
}

const std::vector<UnitInfo>& UnitConversionGameController::GetCurrentUnitSet() {
  return UnitConversionUnits::UnitSet(CurrentGameType);
}

void UnitConversionGameController::StartGame() {
  // A move left queued from an earlier run could fire in the new level, and would advance it if
  // its current question were already answered.
  CancelInvoke(kNextKey);
  BeginLevel();
  ShowQuestion();
}

void UnitConversionGameController::ShowQuestion() {
  _hasAnswered = false;
  for (auto& mark : ResultImages)
    if (mark) mark->Owner()->SetActive(false);
  ShowProgress();
  GenerateQuestion();
  // Turned on last, once the new texts and _correctButtonIndex are in place; this undoes the lock
  // set by OnOptionClick.
  SetOptionsInteractable(true);
}

void UnitConversionGameController::GenerateQuestion() {
  UnitConversionQuestion maker(CurrentGameType, MixedFormatProbability, Rand());
  _question = maker.GenerateQuestion();
  if (QuestionText) QuestionText->SetText(_question.Question);
  _correctAnswer = _question.Answer;
  _correctButtonIndex = _question.Options.CorrectButtonIndex;
  for (int i = 0; i < kOptions && i < static_cast<int>(OptionTexts.size()); ++i)
    if (OptionTexts[i]) OptionTexts[i]->SetText(_question.Options.Texts[i]);
}

void UnitConversionGameController::SetOptionsInteractable(bool interactable) {
  for (auto& b : OptionButtons)
    if (b) b->SetInteractable(interactable);
}

void UnitConversionGameController::OnOptionClick(int buttonIndex) {
  if (_hasAnswered || LevelFinished()) return;
  // A bad index returns before _hasAnswered is set, so the question stays open for a valid pick.
  if (buttonIndex < 0 || buttonIndex >= kOptions) {
    engine::Log::Warning("UnitConversionGameController: no option " + std::to_string(buttonIndex));
    return;
  }
  _hasAnswered = true;
  SetOptionsInteractable(false);
  bool right = buttonIndex == _correctButtonIndex;
  auto mark = [this](int slot) -> engine::Image* {
    // Only the upper end needs a check: buttonIndex was checked above and the right slot is drawn
    // from 0 to 3.
    return slot < static_cast<int>(ResultImages.size()) ? ResultImages[slot].Get() : nullptr;
  };
  if (right) {
    ShowMark(mark(buttonIndex), true, true);
  } else {
    ShowMark(mark(buttonIndex), false, false);
    ShowMark(mark(_correctButtonIndex), true, false);
  }
  GiveFeedback(right);
  Invoke(kNextKey, kNextDelay, [this] { OnNextButtonClick(); });
}

void UnitConversionGameController::OnNextButtonClick() {
  // Only an answered question moves on; a move already queued for it is dropped.
  if (!_hasAnswered) return;
  CancelInvoke(kNextKey);
  AdvanceQuestion([this] { ShowQuestion(); });
}
