/*
 * Registers the count game's level map types on their shared bases and returns the controller's
 * static level index by reference, so map and game use one value.
 */
#include "app/learning/CountAndCount/CountUIManager.h"

#include "app/learning/CountAndCount/CountGameController.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(CountUIManager) {
  t.Base<LevelMapManager>();
}
LUMI_COMPONENT(CountPath) {
  t.Base<LevelMapPath>();
}
LUMI_COMPONENT(CountBtnLevel) {
  t.Base<LevelMapBtnLevel>();
}

int& CountUIManager::LevelIndex() {
  return CountGameController::CurLevelIndex;
}
