/*
 * Ties the shared level map to the unit family being played. The choice lives in the controller's
 * static CurrentGameType, which the key prefix and the title are read from, so it must be set
 * before the map is built. A scene load either goes straight into a level, when the start flag is
 * set, or shows the select panel and waits for OnGameTypeButtonClick, which leads to
 * InitMainPanel.
 */
#include "app/learning/UnitConversion/UnitConversionUIManager.h"

#include "app/learning/UnitConversion/UnitConversionGameController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(UnitConversionUIManager) {
  t.Base<LevelMapManager>();
  t.Field("SelectPanel", &UnitConversionUIManager::SelectPanel);
  t.Field("MapTitleText", &UnitConversionUIManager::MapTitleText);
  t.Field("GameTypeIndex", &UnitConversionUIManager::GameTypeIndex);
  t.Handler("OnGameTypeButtonClick", &UnitConversionUIManager::OnGameTypeButtonClick);
  t.Handler("InitMainPanel", &UnitConversionUIManager::InitMainPanel);
}
LUMI_COMPONENT(UnitConversionPath) {
  t.Base<LevelMapPath>();
}
LUMI_COMPONENT(UnitConversionBtnLevel) {
  t.Base<LevelMapBtnLevel>();
}

// Returns a reference to the controller's static, so whatever is written through it is the level
// the controller sees and survives a scene reload.
int& UnitConversionUIManager::LevelIndex() {
  return UnitConversionGameController::CurLevelIndex;
}

std::string UnitConversionUIManager::GetGameTypePrefix() const {
  return UnitConversionUnits::GameTypePrefix(UnitConversionGameController::CurrentGameType);
}

std::string UnitConversionBtnLevel::GetGameTypePrefix() const {
  return UnitConversionUnits::GameTypePrefix(UnitConversionGameController::CurrentGameType);
}

std::string UnitConversionUIManager::FamilyTitle(int typeIndex) {
  switch (typeIndex) {
    case 1:
      return "重量单位换算";
    case 2:
      return "时间单位换算";
    default:
      return "长度单位换算";
  }
}

void UnitConversionUIManager::OnStart() {
  // Returns before GameTypeIndex is applied; otherwise the scene's setting would overwrite the
  // family chosen before the reload. Clearing the flag lets the next load show the select panel
  // again, unless the flag is set once more.
  if (IsStart()) {
    StartGame();
    IsStart() = false;
    return;
  }
  auto type = UnitConversionUnits::GameTypeFromIndex(GameTypeIndex);
  if (!type) {
    engine::Log::Warning("UnitConversionUIManager: no family " + std::to_string(GameTypeIndex) +
                         "; length is played");
    GameTypeIndex = 0;
    type = UnitConversionGameType::Length;
  }
  UnitConversionGameController::CurrentGameType = *type;
  if (SelectPanel) SelectPanel->SetActive(true);
  if (MainPanel) MainPanel->SetActive(false);
}

void UnitConversionUIManager::OnGameTypeButtonClick(int typeIndex) {
  auto type = UnitConversionUnits::GameTypeFromIndex(typeIndex);
  // An unknown number leaves the current family and both panels as they were, unlike OnStart,
  // which falls back to length.
  if (!type) {
    engine::Log::Warning("UnitConversionUIManager: no family " + std::to_string(typeIndex));
    return;
  }
  GameTypeIndex = typeIndex;
  UnitConversionGameController::CurrentGameType = *type;
  InitMainPanel();
}

void UnitConversionUIManager::InitMainPanel() {
  if (SelectPanel) SelectPanel->SetActive(false);
  if (MainPanel) MainPanel->SetActive(true);
  if (MapTitleText)
    MapTitleText->SetText(
        FamilyTitle(static_cast<int>(UnitConversionGameController::CurrentGameType)));
  // A map built for another family before goes first, so each level shows once.
  if (PathParent)
    for (engine::GameObject* child : PathParent->Children()) engine::Engine::Destroy(child);
  // Runs last, after the family is set and the old children are handed to Destroy, so the base
  // builds its map for the new choice.
  LevelMapManager::InitMainPanel();
}

void UnitConversionUIManager::StartGame() {
  // A start after a reload doesn't pass through InitMainPanel, so the select panel has to be
  // hidden here too.
  if (SelectPanel) SelectPanel->SetActive(false);
  LevelMapManager::StartGame();
}
