/*
 * Runs a counting question from ShowQuestion through the number, delete and confirm taps to
 * NextQuestion. OnCreate wires the buttons, and StartGame keeps the first picture as the template
 * before the first question is shown. A _selectedNumber of 0 means that nothing is chosen, and
 * _isAnswering shuts out input from the confirm until the next question. RefreshObjects turns
 * _targetCount into pictures at the places CountScatter gives.
 */
#include "app/learning/CountAndCount/CountGameController.h"

#include "app/learning/CountAndCount/CountScatter.h"
#include "engine/core/Engine.h"
#include "engine/media/SpriteField.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(CountGameController) {
  t.Base<LevelGameController>();
  t.Field("ObjectGroup", &CountGameController::ObjectGroup);
  t.Field("ObjectSprites", &CountGameController::ObjectSprites);
  t.Field("NumberButtons", &CountGameController::NumberButtons);
  t.Field("SelectedNumberText", &CountGameController::SelectedNumberText);
  t.Field("DeleteBtn", &CountGameController::DeleteBtn);
  t.Field("ConfirmBtn", &CountGameController::ConfirmBtn);
  t.Handler("OnNumberButtonClick", &CountGameController::OnNumberButtonClick);
  t.Handler("OnDeleteButtonClick", &CountGameController::OnDeleteButtonClick);
  t.Handler("OnConfirmButtonClick", &CountGameController::OnConfirmButtonClick);
}

void CountGameController::OnCreate() {
  // n is captured by value because i moves on: index 0 reports 1 and index 9 reports 10. An empty
  // entry still takes up its number, so the buttons after it keep theirs.
  for (size_t i = 0; i < NumberButtons.size(); ++i)
    if (NumberButtons[i])
      NumberButtons[i]->OnClick.AddListener(
          [this, n = static_cast<int>(i) + 1] { OnNumberButtonClick(n); });
  if (DeleteBtn) DeleteBtn->OnClick.AddListener([this] { OnDeleteButtonClick(); });
  if (ConfirmBtn) ConfirmBtn->OnClick.AddListener([this] { OnConfirmButtonClick(); });
}

bool CountGameController::IsListed(const engine::Button* button) const {
  for (auto& b : NumberButtons)
    if (b.Get() == button) return true;
  return false;
}

void CountGameController::StartGame() {
  BeginLevel();
  // The first child serves as both the template and the first picture. It is taken only while no
  // template is held, so a later start keeps the same one.
  if (!_objectTemplate && ObjectGroup && ObjectGroup->ChildCount() > 0)
    _objectTemplate.Reset(ObjectGroup->Child(0));
  ShowQuestion();
}

void CountGameController::ShowQuestion() {
  _selectedNumber = 0;
  if (SelectedNumberText) SelectedNumberText->SetText("");
  HideResult();
  // Stays shut until a number is chosen, in step with the test for 0 in OnConfirmButtonClick.
  if (ConfirmBtn) ConfirmBtn->SetInteractable(false);
  _isAnswering = true;
  SetNumberButtonsInteractable(true);
  ShowProgress();
  // Both ends can come up, so there is always at least one picture to count.
  _targetCount = Rand().Range(1, 10);
  engine::SpriteRef picture;
  if (!ObjectSprites.empty())
    picture = ObjectSprites[Rand().Range(0, static_cast<int>(ObjectSprites.size()) - 1)];
  RefreshObjects(_targetCount, picture);
}

void CountGameController::RefreshObjects(int count, const engine::SpriteRef& picture) {
  if (!ObjectGroup || !_objectTemplate) return;
  float W = ObjectGroup->Rect.Width(), H = ObjectGroup->Rect.Height();
  // Negated so that a NaN size stops here as well. The children are then left as they were.
  if (!(W > 0) || !(H > 0)) return;
  // SizeDelta is used until the template's Rect is marked Laid; after that its width and height
  // are. Place needs this size for its margins and overlap tests.
  engine::Vec2 item = _objectTemplate->Rect.SizeDelta;
  if (_objectTemplate->Rect.Laid)
    item = {_objectTemplate->Rect.Width(), _objectTemplate->Rect.Height()};
  engine::Engine* e = engine::Engine::Current();
  // Pictures of earlier questions are reused and only the missing ones are copied. If a copy fails
  // the loop ends, and the question shows fewer pictures than count.
  while (e && ObjectGroup->ChildCount() < count) {
    engine::GameObject* copy = e->Instantiate(_objectTemplate.Get(), ObjectGroup.Get());
    if (!copy) break;
    copy->SetName("Object_" + std::to_string(ObjectGroup->ChildCount() - 1));
  }
  // Place returns one entry for each of the count pictures. The loop reads places[i] only for
  // shown children, where i is below count, so surplus children never index past the end.
  auto places = CountScatter::Place(count, {W, H}, item, Rand());
  int i = 0;
  for (engine::GameObject* child : ObjectGroup->Children()) {
    bool shown = i < count;
    child->SetActive(shown);
    if (shown) {
      if (auto* image = child->GetComponent<engine::Image>()) {
        image->SetSprite(picture);
        image->SetEnabled(true);
      }
      child->Rect.LocalRotation = places[i].Rotation;
      child->Rect.AnchoredPosition = places[i].Position;
    }
    ++i;
  }
}

void CountGameController::SetNumberButtonsInteractable(bool interactable) {
  for (auto& b : NumberButtons)
    if (b) b->SetInteractable(interactable);
}

void CountGameController::OnNumberButtonClick(int number) {
  if (LevelFinished() || !_isAnswering) return;
  // A new tap replaces the number instead of adding a digit: 3 and then 7 gives 7, not 37.
  _selectedNumber = number;
  if (SelectedNumberText) SelectedNumberText->SetText(std::to_string(number));
  if (ConfirmBtn) ConfirmBtn->SetInteractable(true);
}

void CountGameController::OnDeleteButtonClick() {
  if (LevelFinished() || !_isAnswering) return;
  _selectedNumber = 0;
  if (SelectedNumberText) SelectedNumberText->SetText("");
  if (ConfirmBtn) ConfirmBtn->SetInteractable(false);
}

void CountGameController::OnConfirmButtonClick() {
  if (LevelFinished() || !_isAnswering || _selectedNumber == 0) return;
  // Cleared before the feedback and the delay, so another confirm while the mark shows can neither
  // mark again nor schedule a second NextQuestion.
  _isAnswering = false;
  SetNumberButtonsInteractable(false);
  GiveFeedback(_selectedNumber == _targetCount);
  Invoke("NextQuestion", kNextDelay, [this] { NextQuestion(); });
}

void CountGameController::NextQuestion() {
  AdvanceQuestion([this] { ShowQuestion(); });
}
