/*
 * Fills one row from one record, skipping each text or picture that is not assigned.
 */
#include "app/vision/VisualTest/VisualTestRecordItem.h"

#include "app/framework/tools/StringUtility.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(VisualTestRecordItem) {
  t.Field("TextTime", &VisualTestRecordItem::TextTime);
  t.Field("TextEye", &VisualTestRecordItem::TextEye);
  t.Field("TextIndex", &VisualTestRecordItem::TextIndex);
  t.Field("RiseImage", &VisualTestRecordItem::RiseImage);
  t.Field("FlatImage", &VisualTestRecordItem::FlatImage);
  t.Field("DownImage", &VisualTestRecordItem::DownImage);
}

void VisualTestRecordItem::InitItem(const VisualTestConfig::SaveVisualCasePlugin& config) {
  if (engine::Text* t = TextTime.Get()) t->SetText(config.createTimeStr);
  if (engine::Text* t = TextEye.Get()) t->SetText(config.testEye != 0 ? "右眼" : "左眼");
  if (engine::Text* t = TextIndex.Get())
    t->SetText(UtilityTool::StringUtility::Format("{0}", config.visionMark));
  // Each picture is switched on or off, so a row filled again keeps no old trend. An isUp of -1
  // shows DownImage alone, and a value such as 2 shows none.
  if (engine::GameObject* g = RiseImage.Get()) g->SetActive(config.isUp == 1);
  if (engine::GameObject* g = FlatImage.Get()) g->SetActive(config.isUp == 0);
  if (engine::GameObject* g = DownImage.Get()) g->SetActive(config.isUp == -1);
  // Needed because the pattern row is hidden by VisualTestRecord at its start.
  Owner()->SetActive(true);
}
