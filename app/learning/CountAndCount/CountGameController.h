// CountGameController: the count game's questions: 1 to 10 identical pictures scattered over an
// area (CountScatter); the child picks a number, may clear it, and confirms; the mark shows for
// 1.2 s before the next question. Number buttons are wired from NumberButtons (button i answers
// i + 1) or by a CountBtnChoose on the button, never both: a button in the list ignores its
// CountBtnChoose.
#pragma once
#include <vector>

#include "app/learning/LevelMap/LevelGameController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class CountGameController : public LevelGameController {
 public:
  static inline int CurLevelIndex = 0;
  static constexpr float kNextDelay = 1.2f;

  engine::Handle<engine::GameObject> ObjectGroup;
  std::vector<engine::SpriteRef> ObjectSprites;
  std::vector<engine::Handle<engine::Button>> NumberButtons;
  engine::Handle<engine::Text> SelectedNumberText;
  engine::Handle<engine::Button> DeleteBtn;
  engine::Handle<engine::Button> ConfirmBtn;

  void OnCreate() override;
  void StartGame() override;
  void ShowQuestion();
  void RefreshObjects(int count, const engine::SpriteRef& picture);
  void SetNumberButtonsInteractable(bool interactable);
  void OnNumberButtonClick(int number);
  void OnDeleteButtonClick();
  void OnConfirmButtonClick();
  void NextQuestion();

  // Whether `button` is wired through NumberButtons.
  bool IsListed(const engine::Button* button) const;
  int TargetCount() const { return _targetCount; }
  int SelectedNumber() const { return _selectedNumber; }

 private:
  int _targetCount = 0;
  int _selectedNumber = 0;
  bool _isAnswering = false;
  engine::Handle<engine::GameObject> _objectTemplate;
};
