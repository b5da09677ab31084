/*
 * Fills the history list each time the panel is enabled, reading the stored records anew through
 * QH_Tool. Existing child rows are reused before new ones are made, so reopening the panel does
 * not pile up rows.
 */
#include "app/vision/QuantitativeHyperopia/QH_HistoryPanel.h"

#include <string>

#include "app/vision/QuantitativeHyperopia/QH_Tool.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

LUMI_COMPONENT(QH_HistoryPanel) {
  t.Field("RowTemplate", &QH_HistoryPanel::RowTemplate);
  t.Field("Image_NoData", &QH_HistoryPanel::Image_NoData);
  t.Field("Content", &QH_HistoryPanel::Content);
}

void QH_HistoryPanel::OnEnable() {
  std::vector<QH_Data> list = QH_Tool::GetPrefsData();
  if (engine::GameObject* none = Image_NoData.Get()) none->SetActive(list.empty());
  engine::GameObject* content = Content.Get();
  if (!content) return;
  // Taken before any row is created, so the hiding loop at the end covers only rows that were
  // there already.
  auto rows = content->Children();
  for (size_t i = 0; i < list.size(); ++i) {
    engine::GameObject* row = i < rows.size() ? rows[i] : nullptr;
    if (!row && RowTemplate)
      row = engine::Engine::Current()->Instantiate(RowTemplate.Get(), content);
    // Without a template, records beyond the existing rows are skipped.
    if (!row) continue;
    row->SetActive(true);
    const QH_Data& d = list[i];
    // The order must match the order of the text components in a row, as they are paired by
    // position alone.
    const std::string texts[10] = {std::to_string(i + 1),
                                   d.VersionDropdown,
                                   d.DistanceDropdown,
                                   d.PlanDropdown,
                                   d.EyeDropdown,
                                   d.EyeDistanceDropdown,
                                   std::to_string(d.TextureCount),
                                   std::to_string(d.TrueCount),
                                   std::to_string(d.FalseCount),
                                   d.DateTime};
    auto labels = row->GetComponentsInChildren<engine::Text>(true);
    // Bounded on both sides: a row with fewer labels shows fewer values, and further labels keep
    // their text.
    for (size_t k = 0; k < labels.size() && k < 10; ++k) labels[k]->SetText(texts[k]);
  }
  // A history that read as empty (or shorter) must not leave old rows beside the no-data sign.
  for (size_t i = list.size(); i < rows.size(); ++i) rows[i]->SetActive(false);
}
