/*
 * Runs the rounds of a level: BeginLevel clears the counts, the game shows a question,
 * GiveFeedback marks and counts the answer, and AdvanceQuestion either shows the next question or
 * ends the level. The level number and question count are read from the LevelMapManager instance,
 * which also takes the final counts. FinishLevel sets _levelFinished and BeginLevel clears it.
 */
#include "app/learning/LevelMap/LevelGameController.h"

#include "app/framework/tools/StringUtility.h"
#include "app/learning/LevelMap/LevelMapManager.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClipField.h"
#include "engine/media/SpriteField.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Tween.h"

LUMI_COMPONENT(LevelGameController) {
  t.Base<LevelGame>();
  t.Field("LevelText", &LevelGameController::LevelText);
  t.Field("ProgressText", &LevelGameController::ProgressText);
  t.Field("ProgressSlider", &LevelGameController::ProgressSlider);
  t.Field("ResultImage", &LevelGameController::ResultImage);
  t.Field("RightSprite", &LevelGameController::RightSprite);
  t.Field("WrongSprite", &LevelGameController::WrongSprite);
  t.Field("AudioSource", &LevelGameController::AudioSource);
  t.Field("CorrectAudio", &LevelGameController::CorrectAudio);
  t.Field("WrongAudio", &LevelGameController::WrongAudio);
}

// Gives 0 without a manager, so ShowProgress leaves the bar alone and AdvanceQuestion ends the
// level at its first call.
int LevelGameController::TotalQuestions() const {
  auto* manager = LevelMapManager::Instance.Get();
  return manager ? manager->QuestionCount : 0;
}

void LevelGameController::BeginLevel() {
  auto* manager = LevelMapManager::Instance.Get();
  int level = manager ? manager->LevelIndex() : 0;
  if (LevelText) LevelText->SetText(UtilityTool::StringUtility::Format("第{0}关", level));
  _questionIndex = 0;
  _rightCount = 0;
  _wrongCount = 0;
  _levelFinished = false;
}

void LevelGameController::ShowProgress() {
  int total = TotalQuestions();
  if (ProgressText)
    ProgressText->SetText(UtilityTool::StringUtility::Format("{0}/{1}", _questionIndex + 1, total));
  // The check on total prevents a division by zero; question index 0 of 10 gives 0.1, index 9
  // gives 1.
  if (ProgressSlider && total > 0)
    ProgressSlider->SetValue(static_cast<float>(_questionIndex + 1) / static_cast<float>(total));
}

void LevelGameController::HideResult() {
  if (ResultImage) ResultImage->Owner()->SetActive(false);
}

void LevelGameController::ShowMark(engine::Image* image, bool right, bool bounce) {
  if (!image) return;
  image->SetSprite(right ? RightSprite : WrongSprite);
  image->SetNativeSize();
  engine::GameObject* mark = image->Owner();
  mark->SetActive(true);
  // A bounce still running from an earlier mark would go on changing the scale, so it is stopped
  // before the scale returns to 1.
  engine::Tween::Kill(mark);
  mark->Rect.LocalScale = {1, 1};
  if (bounce) {
    // The small bounce of a right answer: 1 -> 1.15 -> 1 in 0.3 s.
    engine::Tween::Scale(mark, 1.15f, 0.15f).OnComplete([mark] {
      engine::Tween::Scale(mark, 1.0f, 0.15f);
    });
  }
}

void LevelGameController::GiveFeedback(bool right) {
  ShowMark(ResultImage.Get(), right, right);
  if (right)
    ++_rightCount;
  else
    ++_wrongCount;
  const auto& clips = right ? CorrectAudio : WrongAudio;
  // Range includes both ends, hence size - 1; an empty list has no valid index and plays nothing.
  if (!clips.empty()) {
    const auto& clip = clips[Rand().Range(0, static_cast<int>(clips.size()) - 1)];
    if (AudioSource && clip) AudioSource->PlayOneShot(clip);
  }
}

void LevelGameController::AdvanceQuestion(const std::function<void()>& showQuestion) {
  if (LevelFinished()) return;
  ++_questionIndex;
  // The index is raised first: with 10 questions, index 9 becomes 10 and ends the level.
  if (_questionIndex < TotalQuestions())
    showQuestion();
  else
    FinishLevel();
}

void LevelGameController::FinishLevel() {
  if (_levelFinished) return;
  // Set before the report, and even without a manager, so a repeated call returns above.
  _levelFinished = true;
  if (auto* manager = LevelMapManager::Instance.Get()) manager->GameOver(_rightCount, _wrongCount);
}
