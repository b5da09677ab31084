/*
 * Registers the compare game's level map types on their shared bases and returns the controller's
 * static level index by reference, so a write through LevelIndex reaches the game.
 */
#include "app/learning/CompareAndCompare/CompareUIManager.h"

#include "app/learning/CompareAndCompare/CompareGameController.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(CompareUIManager) {
  t.Base<LevelMapManager>();
}
LUMI_COMPONENT(ComparePath) {
  t.Base<LevelMapPath>();
}
LUMI_COMPONENT(CompareBtnLevel) {
  t.Base<LevelMapBtnLevel>();
}

int& CompareUIManager::LevelIndex() {
  return CompareGameController::CurLevelIndex;
}
