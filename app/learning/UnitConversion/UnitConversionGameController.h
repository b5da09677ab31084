// UnitConversionGameController: the unit conversion game's questions on the game panel. Each
// question (UnitConversionQuestion) converts an amount of the chosen family into a neighbouring
// unit and shows four options, exactly one right. A pick marks the option (and, when wrong, the
// right one too), turns the options off and moves on 1.7 s later; a second pick does nothing.
// OnNextButtonClick moves on only once the question has been answered, and a pending move is
// dropped when the question moves on earlier, so one answer moves exactly one question on.
#pragma once
#include <string>
#include <vector>

#include "app/learning/LevelMap/LevelGameController.h"
#include "app/learning/UnitConversion/UnitConversionQuestion.h"
#include "engine/ui/Button.h"

class UnitConversionGameController : public LevelGameController {
 public:
  static constexpr float kNextDelay = 1.7f;
  static constexpr int kOptions = 4;
  // Level being played (from 1) and the family; both outlive the scene's reloads.
  static inline int CurLevelIndex = 1;
  static inline UnitConversionGameType CurrentGameType = UnitConversionGameType::Length;

  engine::Handle<engine::Text> QuestionText;
  std::vector<engine::Handle<engine::Button>> OptionButtons;
  std::vector<engine::Handle<engine::Text>> OptionTexts;
  std::vector<engine::Handle<engine::Image>> ResultImages;
  float MixedFormatProbability = 0.5f;

  static const std::vector<UnitInfo>& GetCurrentUnitSet();
  void StartGame() override;
  void ShowQuestion();
  void GenerateQuestion();
  void OnOptionClick(int buttonIndex);
  void OnNextButtonClick();

  bool HasAnswered() const { return _hasAnswered; }
  const std::string& CorrectAnswer() const { return _correctAnswer; }
  int CorrectButtonIndex() const { return _correctButtonIndex; }
  const UnitQuestion& Question() const { return _question; }

 private:
  void SetOptionsInteractable(bool interactable);
  bool _hasAnswered = false;
  std::string _correctAnswer;
  int _correctButtonIndex = 0;
  UnitQuestion _question;
};
