/*
 * Wraps one choice button so that a game manager can set its label, enable it and show or hide its
 * result marks. OnCreate looks up the parts once, and the other methods work on the handles it
 * filled.
 */
#include "app/learning/PlusOrMinusTen/ChooseLetterBtnChoose.h"

#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(ChooseLetterBtnChoose) {}

void ChooseLetterBtnChoose::OnCreate() {
  engine::GameObject* self = Owner();
  _button.Reset(self->GetComponent<engine::Button>());
  // Parts are found by position, so the order of the children matters. A missing child leaves its
  // handle empty, and the calls that use it do nothing.
  if (self->ChildCount() > 0) _letterText.Reset(self->Child(0)->GetComponent<engine::Text>());
  if (self->ChildCount() > 1) _rightObj.Reset(self->Child(1));
  if (self->ChildCount() > 2) _wrongObj.Reset(self->Child(2));
}

void ChooseLetterBtnChoose::SetText(const std::string& str) {
  if (_letterText) _letterText->SetText(str);
}

void ChooseLetterBtnChoose::SetInteractable(bool interactable) {
  if (_button) _button->SetInteractable(interactable);
}

void ChooseLetterBtnChoose::ShowResult(bool isRight) {
  engine::GameObject* mark = isRight ? _rightObj.Get() : _wrongObj.Get();
  if (mark) mark->SetActive(true);
}

void ChooseLetterBtnChoose::HideResult() {
  if (_rightObj) _rightObj->SetActive(false);
  if (_wrongObj) _wrongObj->SetActive(false);
}
