/*
 * Sets a clock question and takes the typed answer. RandomAnswer draws the time, turns the hands
 * and empties both fields; digit presses then go through ClockTyping, and ShowTyping copies its
 * texts to the screen. BtnNext is switched along with the typing: off while the minute field is
 * empty, on once it has a digit.
 */
#include "app/learning/TimeConversion/TimeConversionGameManager.h"

#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(TimeConversionGameManager) {
  t.Base<BaseChooseGameManager>();
  t.Field("HourText", &TimeConversionGameManager::HourText);
  t.Field("MinuteText", &TimeConversionGameManager::MinuteText);
  t.Field("HourHand", &TimeConversionGameManager::HourHand);
  t.Field("MinuteHand", &TimeConversionGameManager::MinuteHand);
  t.Handler("BtnClearAnswer", &TimeConversionGameManager::BtnClearAnswer);
  t.Handler("BtnCheckAnswer", &TimeConversionGameManager::BtnCheckAnswer);
}

void TimeConversionGameManager::StartGame() {
  BeginLevel();
  RandomAnswer();
}

void TimeConversionGameManager::RandomAnswer() {
  UpdateProgress();
  _question = ClockQuestion::Draw(Rand());
  // Rotations count counter-clockwise: the negated angle turns a hand clockwise.
  if (HourHand) HourHand->Rect.LocalRotation = -_question.HourAngle();
  if (MinuteHand) MinuteHand->Rect.LocalRotation = -_question.MinuteAngle();
  if (BtnNext) BtnNext->SetInteractable(false);
  ClearMinuteNum();
  ClearHourNum();
}

void TimeConversionGameManager::ShowTyping() {
  if (HourText) HourText->SetText(_typing.HourText);
  if (MinuteText) MinuteText->SetText(_typing.MinuteText);
}

void TimeConversionGameManager::ClearMinuteNum() {
  _typing.MinuteValue = 0;
  _typing.MinuteText.clear();
  ShowTyping();
}

void TimeConversionGameManager::ClearHourNum() {
  _typing.HourValue = 0;
  _typing.HourText.clear();
  ShowTyping();
}

void TimeConversionGameManager::BtnSelectAnswer(int index) {
  // Digits are ignored during a check and after the level ends, so the answer being judged stays
  // as typed.
  if (_isChecking || _levelFinished) return;
  _typing.Type(index);
  ShowTyping();
  // One minute digit is enough: for 3:05, typing 0, 3, 5 gives the values 3 and 5, which already
  // match.
  if (!_typing.MinuteText.empty() && BtnNext) BtnNext->SetInteractable(true);
}

void TimeConversionGameManager::BtnClearAnswer() {
  if (_isChecking || _levelFinished) return;
  // Right whichever field is cleared: ClearOne empties the minute field first and touches the hour
  // just when the minute is already empty.
  if (BtnNext) BtnNext->SetInteractable(false);
  _typing.ClearOne();
  ShowTyping();
}

void TimeConversionGameManager::BtnCheckAnswer() {
  // Values are compared, not texts, so leading zeros make no difference.
  Judge(_typing.Matches(_question));
}
