// ChooseLetterBtnChoose: a letter-choice button: its label is its first child's text, its right
// and wrong marks its second and third children. None of the four choose games drives it.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ChooseLetterBtnChoose : public engine::Component {
 public:
  void OnCreate() override;
  void SetText(const std::string& str);
  void SetInteractable(bool interactable);
  void ShowResult(bool isRight);
  void HideResult();

 private:
  engine::Handle<engine::Text> _letterText;
  engine::Handle<engine::Button> _button;
  engine::Handle<engine::GameObject> _rightObj;
  engine::Handle<engine::GameObject> _wrongObj;
};
