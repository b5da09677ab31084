/*
 * Fills one list row from a record and hands that same record to the details view on request.
 */
#include "app/vision/FatigueTest/FatigueTestItem.h"

#include <string>

#include "app/vision/FatigueTest/FatigueResultData.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(FatigueTestItem) {
  t.Field("CreateTimeStrText", &FatigueTestItem::CreateTimeStrText);
  t.Field("IsRGlassesText", &FatigueTestItem::IsRGlassesText);
  t.Field("IsLGlassesText", &FatigueTestItem::IsLGlassesText);
  t.Field("RightEyeText", &FatigueTestItem::RightEyeText);
  t.Field("LeftEyeText", &FatigueTestItem::LeftEyeText);
  t.Handler("ButtonShowDetails", &FatigueTestItem::ButtonShowDetails);
}

void FatigueTestItem::InitItem(const FatigueTestConfig::SaveVisionCasePlugin& config) {
  // The row keeps its own copy, so the details still match the row's texts after FatigueTestMgr
  // replaces its list.
  Record = config;
  Owner()->SetActive(true);
  // Both glasses texts come from one flag, since a record holds no setting per eye; a value other
  // than 1 reads as without glasses.
  std::string glass = config.isGlasses == 1 ? "戴镜" : "裸眼";
  if (engine::Text* t = CreateTimeStrText.Get()) t->SetText(config.createTimeStr);
  if (engine::Text* t = IsRGlassesText.Get()) t->SetText("右眼" + glass);
  if (engine::Text* t = IsLGlassesText.Get()) t->SetText("左眼" + glass);
  if (engine::Text* t = RightEyeText.Get()) t->SetText(std::to_string(config.rightEye));
  if (engine::Text* t = LeftEyeText.Get()) t->SetText(std::to_string(config.leftEye));
}

void FatigueTestItem::ButtonShowDetails(engine::GameObject* go) {
  if (!go) return;
  // The object is shown even when no FatigueResultData is found in it.
  go->SetActive(true);
  if (FatigueResultData* details = go->GetComponentInChildren<FatigueResultData>(true))
    details->ShowRecord(Record);
}
