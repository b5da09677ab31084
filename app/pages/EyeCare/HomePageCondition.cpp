/*
 * Sends the chosen answer of the vision questionnaire and closes the panel once the server has
 * accepted it. BtnSubmit picks the toggle, copies its label text into the request and passes
 * PostVIisionCondition a callback that thanks the user and calls CloseObject.
 */
#include "app/pages/EyeCare/HomePageCondition.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

LUMI_COMPONENT(HomePageCondition) {
  t.Field("TogglesTransform", &HomePageCondition::TogglesTransform);
  t.Handler("BtnSubmit", &HomePageCondition::BtnSubmit);
  t.Handler("CloseObject", &HomePageCondition::CloseObject);
}

void HomePageCondition::BtnSubmit() {
  if (TogglesTransform) {
    for (auto* child : TogglesTransform->Children()) {
      auto* toggle = child->GetComponent<engine::Toggle>();
      // There is no break, so a later lit toggle replaces an earlier one. With none lit the handle
      // keeps its value from the submit before.
      if (toggle && toggle->GetIsOn()) _currentToggle.Reset(toggle);
    }
  }
  if (!_currentToggle) return;
  HomePageConfig::UserVisionLabelsPlugin plugin;
  // The answer is sent as the text on screen, so rewording a label changes what is posted. Without
  // a "Label" child or its text component, visionLabels stays empty.
  if (auto* label = _currentToggle->Owner()->Find("Label"))
    if (auto* text = label->GetComponent<engine::Text>()) plugin.visionLabels = text->GetText();
  engine::Handle<HomePageCondition> self(this);
  PostVIisionCondition(plugin, [self] {
    // The thanks need no panel and show even if it was destroyed meanwhile; only closing depends
    // on the handle.
    OtherTool::TipWarning(THANKS_TIP);
    if (self) self->CloseObject();
  });
}

void HomePageCondition::PostVIisionCondition(HomePageConfig::UserVisionLabelsPlugin plugin,
                                             std::function<void()> action) {
  HttpWeb::PostJson(HttpFromConfig::Make(
      "视力状况", std::string(HttpsConfig::UserVisionLabels),
      JsonUploadStream::Of(std::move(plugin)),
      [action](HttpFromConfig&) {
        if (action) action();
      },
      nullptr));
}

void HomePageCondition::CloseObject() {
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->CloseObject(Owner());
}
