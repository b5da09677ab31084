/*
 * Numbers a panel's level buttons and shows the panel.
 */
#include "app/learning/LevelMap/LevelMapPath.h"

#include "app/learning/LevelMap/LevelMapBtnLevel.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(LevelMapPath) {
  t.Field("BtnLevels", &LevelMapPath::BtnLevels);
}

void LevelMapPath::InitPanel(int p) {
  // Panel 2 gets levels 9 to 12; an empty slot is skipped without shifting the others.
  for (size_t i = 0; i < BtnLevels.size(); ++i)
    if (BtnLevels[i]) BtnLevels[i]->InitItem(4 * p + static_cast<int>(i) + 1);
  Owner()->SetActive(true);
}
