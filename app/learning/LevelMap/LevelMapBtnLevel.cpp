/*
 * Turns stored progress into the look of a level button, and a click into the start of that level.
 * InitItem has to run before a click, since it keeps the number that BtnLevel writes into the
 * manager.
 */
#include "app/learning/LevelMap/LevelMapBtnLevel.h"

#include "app/framework/tools/LocalPrefs.h"
#include "app/learning/LevelMap/LevelMapManager.h"
#include "app/learning/LevelMap/LevelMapRules.h"
#include "engine/core/GameObject.h"
#include "engine/media/SpriteField.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"

LUMI_COMPONENT(LevelMapBtnLevel) {
  t.Field("Btn", &LevelMapBtnLevel::Btn);
  t.Field("FinishedSprite", &LevelMapBtnLevel::FinishedSprite);
  t.Field("ScoreText", &LevelMapBtnLevel::ScoreText);
  t.Field("LevelText", &LevelMapBtnLevel::LevelText);
  t.Handler("BtnLevel", &LevelMapBtnLevel::BtnLevel);
}

void LevelMapBtnLevel::OnCreate() {
  if (Btn) Btn->OnClick.AddListener([this] { BtnLevel(); });
}

// Only hides or disables and turns nothing back on, so it relies on a button still in its template
// state.
void LevelMapBtnLevel::InitItem(int n) {
  _index = n;
  auto* manager = LevelMapManager::Instance.Get();
  if (!manager) return;
  _keyPrefix = manager->KeyPrefix();
  int best = LocalPrefs::GetInt(LevelMapRules::ScoreKey(_keyPrefix, n), 0);
  // A family with nothing stored gets unlock level 1, so level 1 can be played at once.
  int unlock = LocalPrefs::GetInt(LevelMapRules::UnlockKey(_keyPrefix), 1);
  auto s = LevelMapRules::Button(n, manager->TotalLevel, best, unlock, manager->QuestionCount);
  if (s.Hidden) {
    Owner()->SetActive(false);
    return;
  }
  if (LevelText) LevelText->SetText(s.LevelText);
  if (ScoreText) ScoreText->SetText(s.ScoreText);
  if (s.Finished) {
    if (Btn)
      if (auto* image = Btn->Owner()->GetComponent<engine::Image>())
        image->SetSprite(FinishedSprite);
    if (LevelText) LevelText->OutlineColor = manager->FullScoreOutline();
  }
  if (!s.Interactable) {
    if (Btn) Btn->SetInteractable(false);
    if (ScoreText) ScoreText->Owner()->SetActive(false);
  }
}

void LevelMapBtnLevel::BtnLevel() {
  auto* manager = LevelMapManager::Instance.Get();
  if (!manager || !Btn || !Btn->IsInteractable()) return;
  // LevelIndex() returns a reference to the family's number; it must be set before StartGame,
  // because the controller reads it for the title.
  manager->LevelIndex() = _index;
  manager->StartGame();
}
