/*
 * Registers the multiply and divide map types and links the map to the controller's level number.
 */
#include "app/learning/MultiplyDivide/MultiplyDivideUIManager.h"

#include "app/learning/MultiplyDivide/MultiplyDivideGameController.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(MultiplyDivideUIManager) {
  t.Base<LevelMapManager>();
}
LUMI_COMPONENT(MultiplyDividePath) {
  t.Base<LevelMapPath>();
}
LUMI_COMPONENT(MultiplyDivideBtnLevel) {
  t.Base<LevelMapBtnLevel>();
}

int& MultiplyDivideUIManager::LevelIndex() {
  // Static, so the number outlives a scene reload.
  return MultiplyDivideGameController::CurLevelIndex;
}
