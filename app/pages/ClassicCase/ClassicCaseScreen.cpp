/*
 * Gathers the choices of six toggle groups into one filter record and hands it to ClassicCaseCtr.
 * GetAllToggles finds the lit toggle of a group and ParseCode turns that object's name into the
 * number sent. SetActivePanel both stores the kind that BtnConfirm sends and flips the panel's
 * visibility, so one method opens the panel and closes it again on confirm. BtnReset touches only
 * the toggles and posts nothing.
 */
#include "app/pages/ClassicCase/ClassicCaseScreen.h"

#include <charconv>

#include "app/framework/model/request/SetActiveRequest.h"
#include "app/pages/ClassicCase/ClassicCaseConfig.h"
#include "app/pages/ClassicCase/ClassicCaseCtr.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Toggle.h"

LUMI_COMPONENT(ClassicCaseScreen) {
  t.Field("TogglesType", &ClassicCaseScreen::TogglesType);
  t.Field("TogglesAge", &ClassicCaseScreen::TogglesAge);
  t.Field("TogglesEye", &ClassicCaseScreen::TogglesEye);
  t.Field("TogglesTime", &ClassicCaseScreen::TogglesTime);
  t.Field("TogglesDegree", &ClassicCaseScreen::TogglesDegree);
  t.Field("TogglesProgress", &ClassicCaseScreen::TogglesProgress);
  t.Handler("SetActivePanel", &ClassicCaseScreen::SetActivePanel);
  t.Handler("BtnConfirm", &ClassicCaseScreen::BtnConfirm);
  t.Handler("BtnReset", &ClassicCaseScreen::BtnReset);
}

int ClassicCaseScreen::ParseCode(const std::string& name) {
  int value = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, value);
  // from_chars stops at the first character that is no digit, so ptr must have reached the end:
  // "12" gives 12, while "3a" stops early and gives 0. A minus sign does parse, hence the separate
  // range test.
  if (name.empty() || ec != std::errc() || ptr != end || value < 0) return 0;
  return value;
}

int ClassicCaseScreen::GetAllToggles(const engine::GameObject* group) {
  if (!group) return 0;
  for (auto* child : group->Children()) {
    auto* toggle = child->GetComponent<engine::Toggle>();
    // The first lit toggle ends the search even if its name is no code; the group then counts as
    // 0.
    if (toggle && toggle->GetIsOn()) return ParseCode(child->Name());
  }
  return 0;
}

void ClassicCaseScreen::SetActivePanel(int index) {
  // Stored before the popup stack is looked up, so the kind is kept even when nothing can open.
  _type = index;
  if (!SetActiveRequest::Instance) return;
  if (Owner()->ActiveInHierarchy())
    SetActiveRequest::Instance->CloseObject(Owner());
  else
    SetActiveRequest::Instance->OpenObject(Owner());
}

void ClassicCaseScreen::BtnConfirm() {
  ClassicCaseConfig::ClassicCasePlugin plugin;
  plugin.type = _type;
  plugin.age = GetAllToggles(TogglesAge.Get());
  plugin.typesOfAmblyopia = GetAllToggles(TogglesType.Get());
  plugin.singleDoubleEyes = GetAllToggles(TogglesEye.Get());
  plugin.trainTime = GetAllToggles(TogglesTime.Get());
  plugin.severity = GetAllToggles(TogglesDegree.Get());
  plugin.progress = GetAllToggles(TogglesProgress.Get());
  // The record is already filled, and the panel is showing when its button is pressed, so this
  // call closes it. Passing _type leaves the kind as it was.
  SetActivePanel(_type);
  if (ClassicCaseCtr::Instance) ClassicCaseCtr::Instance->PostClassicCase(plugin);
}

void ClassicCaseScreen::BtnReset() {
  for (const auto* group : {&TogglesType, &TogglesAge, &TogglesEye, &TogglesTime, &TogglesDegree,
                            &TogglesProgress}) {
    if (!*group) continue;
    bool first = true;
    for (auto* child : (*group)->Children()) {
      auto* toggle = child->GetComponent<engine::Toggle>();
      if (!toggle) continue;
      // Only children that have a toggle count, so a leading title or spacer does not use up the
      // one that is switched on.
      toggle->SetIsOn(first);
      first = false;
    }
  }
}
