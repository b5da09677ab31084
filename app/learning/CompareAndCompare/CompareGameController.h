// CompareGameController: the compare game's questions: a group of identical pictures beside a
// number; the child answers more (0), as many (1) or fewer (2), sees the mark, and goes on with
// the next button. After the last question the level map gets the counts.
#pragma once
#include <vector>

#include "app/learning/CompareAndCompare/CompareQuestion.h"
#include "app/learning/LevelMap/LevelGameController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class CompareGameController : public LevelGameController {
 public:
  static inline int CurLevelIndex = 0;

  engine::Handle<engine::GameObject> LeftItemGroup;
  std::vector<engine::SpriteRef> ObjectSprites;
  engine::Handle<engine::Text> NumberText;
  engine::Handle<engine::Button> GreaterThanBtn;
  engine::Handle<engine::Button> EqualToBtn;
  engine::Handle<engine::Button> LessThanBtn;
  engine::Handle<engine::Button> NextBtn;

  void StartGame() override;
  void ShowQuestion();
  void GenerateDisplayNumber();
  void RefreshObjects(int count, const engine::SpriteRef& picture);
  void SetCompareButtonsInteractable(bool interactable);
  void OnCompareButtonClick(int answer);
  void OnNextButtonClick();

  int ObjectCount() const { return _objectCount; }
  int DisplayNumber() const { return _displayNumber; }
  int CorrectAnswer() const { return _correctAnswer; }

 private:
  int _objectCount = 0;
  int _displayNumber = 0;
  bool _isAnswering = false;
  bool _hasAnswered = false;
  engine::Handle<engine::GameObject> _objectTemplate;
  int _correctAnswer = 0;
};

// One answer button: reports its answer code to the controller.
class CompareBtnChoose : public engine::Component {
 public:
  int CompareType = 0;
  engine::Handle<CompareGameController> _controller;

  void OnButtonClick();
};
