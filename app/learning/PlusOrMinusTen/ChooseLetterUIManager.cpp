/*
 * Registers the choose games' level map types and takes the save keys and one outline colour from
 * the active scene.
 */
#include "app/learning/PlusOrMinusTen/ChooseLetterUIManager.h"

#include "app/framework/tools/ScenesUtility.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(ChooseLetterUIManager) {
  t.Base<LevelMapManager>();
  t.Field("OtherImg", &ChooseLetterUIManager::OtherImg);
}
LUMI_COMPONENT(ChooseLetterPath) {
  t.Base<LevelMapPath>();
}
LUMI_COMPONENT(ChooseLetterBtnLevel) {
  t.Base<LevelMapBtnLevel>();
}

std::string ChooseLetterUIManager::KeyPrefix() const {
  return UtilityTool::ScenesUtility::GetActiveScene();
}

engine::Color ChooseLetterUIManager::FullScoreOutline() const {
  // The channels are given as 0 to 255 and scaled to 0 to 1, so 86 becomes about 0.337.
  if (KeyPrefix() == "WritePinyin") return engine::Color{65 / 255.0f, 86 / 255.0f, 6 / 255.0f, 1};
  return LevelMapManager::FullScoreOutline();
}
