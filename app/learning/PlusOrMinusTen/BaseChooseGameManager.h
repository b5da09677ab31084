// BaseChooseGameManager: what the four choose games' question managers share: the question
// index and counts, progress, the result-mark sequence (the right or wrong mark for 1.2 s, then
// the next question or the end of the level), a shuffle, and one check guard: while a mark
// shows, or once the level has ended, a check counts nothing (IsChecking()). StartGame of a
// derived manager calls BeginLevel() first, which also clears the counts of an earlier level.
#pragma once
#include <utility>
#include <vector>

#include "app/learning/LevelMap/GameRandom.h"
#include "app/learning/LevelMap/LevelGame.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class ChooseLetterBtnChoose;

class BaseChooseGameManager : public LevelGame {
 public:
  static constexpr float kResultSeconds = 1.2f;

  int CurIndex = 0;
  int RightCount = 0;
  int WrongCount = 0;
  engine::Handle<engine::Text> LevelText;
  engine::Handle<engine::Text> ProgressText;
  engine::Handle<engine::Slider> ProgressSlider;
  engine::Handle<engine::Button> BtnNext;
  std::vector<engine::Handle<ChooseLetterBtnChoose>> BtnChooses;
  // Shared by the four games: the marks and the feedback sounds.
  engine::Handle<engine::GameObject> RightObj;
  engine::Handle<engine::GameObject> WrongObj;
  engine::Handle<engine::AudioSource> AudioSource;
  std::vector<engine::AudioClipRef> CorrectAudio;
  std::vector<engine::AudioClipRef> WrongAudio;

  virtual void RandomAnswer() = 0;
  virtual void BtnSelectAnswer(int index) = 0;

  int QuestionCount() const;
  void UpdateProgress();
  void SetBtnNextInteractable();
  void BtnNextQuestion();
  // A shuffled copy (Fisher-Yates from the end); one element or none draws nothing.
  template <typename T>
  static std::vector<T> GetShuffledArray(const std::vector<T>& array, IRandomSource& random) {
    std::vector<T> copy = array;
    for (int i = static_cast<int>(copy.size()) - 1; i >= 1; --i) {
      int j = random.Range(0, i);
      std::swap(copy[i], copy[j]);
    }
    return copy;
  }
  void ShowResultAnim(bool isRight);
  virtual void CheckGameOver();

  bool IsChecking() const { return _isChecking; }
  bool LevelFinished() const { return _levelFinished; }

 protected:
  // Question index and counts to 0, the level title, no check pending.
  void BeginLevel();
  // The shared check: ignored (false) while a mark shows or after the level; otherwise counts,
  // plays a clip, turns the check button off and starts the mark sequence.
  bool Judge(bool right);
  IRandomSource& Rand() const { return GameRandom::Current(); }

  bool _isChecking = false;
  bool _levelFinished = false;
};
