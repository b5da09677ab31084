/*
 * Runs the compare game as a cycle: ShowQuestion draws a question, shows it and opens the answer
 * buttons, OnCompareButtonClick marks the first answer and opens the next button, and
 * OnNextButtonClick gives ShowQuestion to AdvanceQuestion as the step to go on with. _isAnswering
 * and _hasAnswered hold the place in this cycle and turn away taps that come at the wrong time.
 * StartGame has to come first, since it keeps the picture that RefreshObjects copies.
 * CompareBtnChoose only forwards its answer code to the controller.
 */
#include "app/learning/CompareAndCompare/CompareGameController.h"

#include "engine/core/Engine.h"
#include "engine/media/SpriteField.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(CompareGameController) {
  t.Base<LevelGameController>();
  t.Field("LeftItemGroup", &CompareGameController::LeftItemGroup);
  t.Field("ObjectSprites", &CompareGameController::ObjectSprites);
  t.Field("NumberText", &CompareGameController::NumberText);
  t.Field("GreaterThanBtn", &CompareGameController::GreaterThanBtn);
  t.Field("EqualToBtn", &CompareGameController::EqualToBtn);
  t.Field("LessThanBtn", &CompareGameController::LessThanBtn);
  t.Field("NextBtn", &CompareGameController::NextBtn);
  t.Handler("OnCompareButtonClick", &CompareGameController::OnCompareButtonClick);
  t.Handler("OnNextButtonClick", &CompareGameController::OnNextButtonClick);
}

LUMI_COMPONENT(CompareBtnChoose) {
  t.Field("CompareType", &CompareBtnChoose::CompareType);
  t.Field("_controller", &CompareBtnChoose::_controller);
  t.Handler("OnButtonClick", &CompareBtnChoose::OnButtonClick);
}

void CompareGameController::StartGame() {
  BeginLevel();
  // The template is taken only while none is held. It stays in the group, so it is also the first
  // picture shown. With an empty group there is no template, and RefreshObjects returns without
  // showing anything.
  if (!_objectTemplate && LeftItemGroup && LeftItemGroup->ChildCount() > 0)
    _objectTemplate.Reset(LeftItemGroup->Child(0));
  ShowQuestion();
}

void CompareGameController::ShowQuestion() {
  HideResult();
  _isAnswering = true;
  _hasAnswered = false;
  if (NextBtn) NextBtn->SetInteractable(false);
  SetCompareButtonsInteractable(true);
  ShowProgress();
  engine::SpriteRef picture;
  // Range includes both ends, hence size - 1: with 4 sprites the index is 0 to 3. Without sprites
  // the reference stays empty and no draw is made.
  if (!ObjectSprites.empty())
    picture = ObjectSprites[Rand().Range(0, static_cast<int>(ObjectSprites.size()) - 1)];
  // Must come before the text and the pictures, which read the _displayNumber and _objectCount set
  // here.
  GenerateDisplayNumber();
  if (NumberText) NumberText->SetText(std::to_string(_displayNumber));
  RefreshObjects(_objectCount, picture);
}

void CompareGameController::GenerateDisplayNumber() {
  CompareQuestion q = CompareQuestion::Draw(Rand());
  _correctAnswer = q.Answer;
  _objectCount = q.Objects;
  _displayNumber = q.Number;
}

void CompareGameController::RefreshObjects(int count, const engine::SpriteRef& picture) {
  if (!LeftItemGroup || !_objectTemplate) return;
  const auto& rect = LeftItemGroup->Rect;
  // Written as negated comparisons so that a NaN size returns here too.
  if (!(rect.Width() > 0) || !(rect.Height() > 0)) return;
  engine::Engine* e = engine::Engine::Current();
  // Adds only the missing copies and reuses the pictures of earlier questions. Going from 3
  // children to a count of 7 adds Object_3 to Object_6, since the new child is already counted
  // when it is named.
  while (e && LeftItemGroup->ChildCount() < count) {
    engine::GameObject* copy = e->Instantiate(_objectTemplate.Get(), LeftItemGroup.Get());
    if (!copy) break;
    copy->SetName("Object_" + std::to_string(LeftItemGroup->ChildCount() - 1));
  }
  int i = 0;
  for (engine::GameObject* child : LeftItemGroup->Children()) {
    // Surplus children are hidden, not destroyed: with 7 children and a count of 4, children 4 to
    // 6 go inactive and wait for a larger question.
    bool shown = i < count;
    child->SetActive(shown);
    if (shown)
      if (auto* image = child->GetComponent<engine::Image>()) {
        image->SetSprite(picture);
        image->SetEnabled(true);
      }
    ++i;
  }
}

void CompareGameController::SetCompareButtonsInteractable(bool interactable) {
  for (auto* b : {GreaterThanBtn.Get(), EqualToBtn.Get(), LessThanBtn.Get()})
    if (b) b->SetInteractable(interactable);
}

void CompareGameController::OnCompareButtonClick(int answer) {
  if (LevelFinished() || !_isAnswering || _hasAnswered) return;
  // Both flags change before the feedback, so a second answer to the same question is turned away
  // by the test above.
  _isAnswering = false;
  _hasAnswered = true;
  SetCompareButtonsInteractable(false);
  GiveFeedback(answer == _correctAnswer);
  if (NextBtn) NextBtn->SetInteractable(true);
}

void CompareGameController::OnNextButtonClick() {
  // _hasAnswered is cleared by ShowQuestion, so a question without an answer cannot be passed
  // over.
  if (!_hasAnswered) return;
  AdvanceQuestion([this] { ShowQuestion(); });
}

void CompareBtnChoose::OnButtonClick() {
  if (_controller) _controller->OnCompareButtonClick(CompareType);
}
