/*
 * Collects the drill's settings from the dropdowns and starts the drill. But_Affirm checks the
 * plan range first, then gathers the captions and the plans in the range, asks the drill panel's
 * CanStart, and only then shows the panel and starts it. A range error shows Text_Tip for a
 * second; a refusal by CanStart shows the drill's own message.
 */
#include "app/vision/QuantitativeHyperopia/QH_ConfigPanel.h"

#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/OtherTool.h"
#include "app/vision/QuantitativeHyperopia/QH_Data.h"
#include "app/vision/QuantitativeHyperopia/QH_DrillPanel.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(QH_ConfigPanel) {
  t.Field("VersionDropdown", &QH_ConfigPanel::VersionDropdown);
  t.Field("DistanceDropdown", &QH_ConfigPanel::DistanceDropdown);
  t.Field("StartPlanDropdown", &QH_ConfigPanel::StartPlanDropdown);
  t.Field("EndPlanDropdown", &QH_ConfigPanel::EndPlanDropdown);
  t.Field("EyeDropdown", &QH_ConfigPanel::EyeDropdown);
  t.Field("EyeDistanceDropdown", &QH_ConfigPanel::EyeDistanceDropdown);
  t.Field("Text_Tip", &QH_ConfigPanel::Text_Tip);
  t.Field("DrillPanel", &QH_ConfigPanel::DrillPanel);
  t.Handler("But_Affirm", &QH_ConfigPanel::But_Affirm);
  t.Handler("ButtonQuitTrain", &QH_ConfigPanel::ButtonQuitTrain);
}

std::string QH_ConfigPanel::Caption(const engine::Dropdown* d) {
  if (!d) return "";
  int i = d->GetValue();
  // An empty dropdown or a value outside its options gives an empty caption instead of an
  // out-of-range read.
  if (i < 0 || i >= static_cast<int>(d->Options.size())) return "";
  return d->Options[static_cast<size_t>(i)];
}

void QH_ConfigPanel::OnStart() {
  if (engine::GameObject* tip = Text_Tip.Get()) tip->SetActive(false);
}

void QH_ConfigPanel::RangeWarning() {
  engine::GameObject* tip = Text_Tip.Get();
  // While the tip shows, another press neither extends it nor schedules a second hide.
  if (!tip || tip->ActiveSelf()) return;
  tip->SetActive(true);
  Invoke("RangeWarning", 1.0f, [this] {
    if (engine::GameObject* t = Text_Tip.Get()) t->SetActive(false);
  });
}

void QH_ConfigPanel::But_Affirm() {
  const engine::Dropdown* end = EndPlanDropdown.Get();
  const engine::Dropdown* start = StartPlanDropdown.Get();
  // The end value counts from the back of its list: with 10 options, value 0 means index 9 and
  // value 2 means index 7. Start value 8 would then be past the end and is refused, while 7 leaves
  // a single plan.
  int last = end ? static_cast<int>(end->Options.size()) - 1 - end->GetValue() : 0;
  int first = start ? start->GetValue() : 0;
  if (first > last) {
    RangeWarning();
    return;
  }
  QH_Data da;
  da.VersionDropdown = Caption(VersionDropdown.Get());
  da.DistanceDropdown = Caption(DistanceDropdown.Get());
  // Only the starting plan is named here; the whole range goes to the drill in pl.
  da.PlanDropdown = Caption(start);
  da.EyeDropdown = Caption(EyeDropdown.Get());
  da.EyeDistanceDropdown = Caption(EyeDistanceDropdown.Get());
  std::vector<std::string> pl;
  if (start)
    for (int i = first; i <= last && i < static_cast<int>(start->Options.size()); ++i)
      pl.push_back(start->Options[static_cast<size_t>(i)]);
  const engine::Dropdown* set = VersionDropdown.Get();
  int v = set ? set->GetValue() : 0;
  QH_DrillPanel* drill = DrillPanel.Get();
  if (!drill) return;
  std::string tip;
  // Asked before the panel is shown, because showing it would empty the drill's records even when
  // the start is refused.
  if (!drill->CanStart(v, pl, tip)) {
    OtherTool::TipWarning(tip);
    return;
  }
  // Showing the panel empties its records; the drill starts after it.
  drill->Owner()->SetActive(true);
  drill->StartGameTran(v, da, pl);
}

void QH_ConfigPanel::ButtonQuitTrain() {
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage(BACK_SCENE);
}
