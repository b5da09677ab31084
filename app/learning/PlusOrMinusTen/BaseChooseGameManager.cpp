/*
 * Runs the question cycle that the choose games have in common, up to the end of the level. A
 * derived manager passes its verdict to Judge, which counts it, plays a random clip and shows a
 * mark. After kResultSeconds the delayed callback hides the marks and calls CheckGameOver, which
 * either draws the next question through RandomAnswer or reports the counts to the level map. Two
 * flags guard this cycle: _isChecking is set while a mark shows, _levelFinished once CheckGameOver
 * has ended the level.
 */
#include "app/learning/PlusOrMinusTen/BaseChooseGameManager.h"

#include "app/framework/tools/StringUtility.h"
#include "app/learning/PlusOrMinusTen/ChooseLetterBtnChoose.h"
#include "app/learning/PlusOrMinusTen/ChooseLetterUIManager.h"
#include "engine/media/AudioClipField.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(BaseChooseGameManager) {
  t.Base<LevelGame>();
  t.Field("CurIndex", &BaseChooseGameManager::CurIndex);
  t.Field("RightCount", &BaseChooseGameManager::RightCount);
  t.Field("WrongCount", &BaseChooseGameManager::WrongCount);
  t.Field("LevelText", &BaseChooseGameManager::LevelText);
  t.Field("ProgressText", &BaseChooseGameManager::ProgressText);
  t.Field("ProgressSlider", &BaseChooseGameManager::ProgressSlider);
  t.Field("BtnNext", &BaseChooseGameManager::BtnNext);
  t.Field("BtnChooses", &BaseChooseGameManager::BtnChooses);
  t.Field("RightObj", &BaseChooseGameManager::RightObj);
  t.Field("WrongObj", &BaseChooseGameManager::WrongObj);
  t.Field("AudioSource", &BaseChooseGameManager::AudioSource);
  t.Field("CorrectAudio", &BaseChooseGameManager::CorrectAudio);
  t.Field("WrongAudio", &BaseChooseGameManager::WrongAudio);
  t.Handler("BtnSelectAnswer", &BaseChooseGameManager::BtnSelectAnswer);
  t.Handler("BtnNextQuestion", &BaseChooseGameManager::BtnNextQuestion);
}

int BaseChooseGameManager::QuestionCount() const {
  auto* manager = LevelMapManager::Instance.Get();
  return manager ? manager->QuestionCount : 0;
}

void BaseChooseGameManager::UpdateProgress() {
  int total = QuestionCount();
  if (ProgressText)
    ProgressText->SetText(UtilityTool::StringUtility::Format("{0}/{1}", CurIndex + 1, total));
  // CurIndex counts from 0, so the first of 30 questions puts the slider at 1/30. A total of 0, as
  // when there is no level map, skips the slider and avoids a division by zero.
  if (ProgressSlider && total > 0)
    ProgressSlider->SetValue(static_cast<float>(CurIndex + 1) / static_cast<float>(total));
}

void BaseChooseGameManager::SetBtnNextInteractable() {
  if (CurIndex + 1 >= QuestionCount()) {
    if (auto* manager = LevelMapManager::Instance.Get()) manager->GameOver(RightCount, WrongCount);
  } else if (BtnNext) {
    BtnNext->SetInteractable(true);
  }
}

void BaseChooseGameManager::BtnNextQuestion() {
  for (auto& b : BtnChooses)
    if (b) b->HideResult();
  ++CurIndex;
  RandomAnswer();
}

void BaseChooseGameManager::BeginLevel() {
  CurIndex = 0;
  RightCount = 0;
  WrongCount = 0;
  _isChecking = false;
  _levelFinished = false;
  // A mark from an earlier level may still be waiting for its delayed callback, which would move
  // the new level's CurIndex on by one. The name must match the one given to Invoke in
  // ShowResultAnim.
  CancelInvoke("ShowResultAnim");
  if (RightObj) RightObj->SetActive(false);
  if (WrongObj) WrongObj->SetActive(false);
  if (LevelText)
    LevelText->SetText(
        UtilityTool::StringUtility::Format("第{0}关", ChooseLetterUIManager::CurLevelIndex));
}

bool BaseChooseGameManager::Judge(bool right) {
  if (_isChecking || _levelFinished) return false;
  _isChecking = true;
  if (BtnNext) BtnNext->SetInteractable(false);
  if (right)
    ++RightCount;
  else
    ++WrongCount;
  const auto& clips = right ? CorrectAudio : WrongAudio;
  if (!clips.empty()) {
    // Range includes both ends, hence size - 1; the empty check above keeps the upper end from
    // becoming -1.
    const auto& clip = clips[Rand().Range(0, static_cast<int>(clips.size()) - 1)];
    if (AudioSource && clip) AudioSource->PlayOneShot(clip);
  }
  ShowResultAnim(right);
  return true;
}

void BaseChooseGameManager::ShowResultAnim(bool isRight) {
  engine::GameObject* mark = isRight ? RightObj.Get() : WrongObj.Get();
  if (mark) mark->SetActive(true);
  Invoke("ShowResultAnim", kResultSeconds, [this] {
    if (RightObj) RightObj->SetActive(false);
    if (WrongObj) WrongObj->SetActive(false);
    CheckGameOver();
  });
}

// With 30 questions, the check of the last one moves CurIndex from 29 to 30 and ends the level.
void BaseChooseGameManager::CheckGameOver() {
  if (_levelFinished) return;
  ++CurIndex;
  // Never past the question count, whatever came before.
  if (CurIndex >= QuestionCount()) {
    CurIndex = QuestionCount();
    _levelFinished = true;
    _isChecking = false;
    if (auto* manager = LevelMapManager::Instance.Get()) manager->GameOver(RightCount, WrongCount);
    return;
  }
  // Input opens before the next question is drawn: drawing clears the typed answer, which a
  // pending check would refuse.
  _isChecking = false;
  RandomAnswer();
}
