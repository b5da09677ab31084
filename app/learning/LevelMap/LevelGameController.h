// LevelGameController: what the question controllers of the compare, count and multiply-divide
// games share: the level title, progress text and bar, the right or wrong mark at its picture's
// native size with one clip drawn from the right or wrong list, the counts, and the end of the
// level, reported to the level map once. After that report no input counts: a derived
// controller's handlers return while LevelFinished() holds.
#pragma once
#include <functional>
#include <vector>

#include "app/learning/LevelMap/GameRandom.h"
#include "app/learning/LevelMap/LevelGame.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class LevelGameController : public LevelGame {
 public:
  engine::Handle<engine::Text> LevelText;
  engine::Handle<engine::Text> ProgressText;
  engine::Handle<engine::Slider> ProgressSlider;
  engine::Handle<engine::Image> ResultImage;
  engine::SpriteRef RightSprite;
  engine::SpriteRef WrongSprite;
  engine::Handle<engine::AudioSource> AudioSource;
  std::vector<engine::AudioClipRef> CorrectAudio;
  std::vector<engine::AudioClipRef> WrongAudio;

  // The manager's questions per level.
  int TotalQuestions() const;
  int QuestionIndex() const { return _questionIndex; }
  int RightCount() const { return _rightCount; }
  int WrongCount() const { return _wrongCount; }
  bool LevelFinished() const { return _levelFinished; }

 protected:
  // Level title "第{0}关", question index and counts to 0.
  void BeginLevel();
  // "{i+1}/{total}" and the bar at (i + 1) / total.
  void ShowProgress();
  void HideResult();
  // Mark, count and clip of one answer.
  void GiveFeedback(bool right);
  // Shows `image` with the right or wrong picture at its native size; `bounce` adds the small
  // bounce of a right answer. For games that mark more than one place.
  void ShowMark(engine::Image* image, bool right, bool bounce);
  // After the last question: GameOver on the manager, once.
  void FinishLevel();
  // The next question (`showQuestion`), or FinishLevel after the last one; nothing once the level
  // has finished.
  void AdvanceQuestion(const std::function<void()>& showQuestion);
  IRandomSource& Rand() const { return GameRandom::Current(); }

  int _questionIndex = 0;
  int _rightCount = 0;
  int _wrongCount = 0;
  bool _levelFinished = false;
};
