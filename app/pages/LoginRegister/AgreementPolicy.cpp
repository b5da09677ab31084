#include "app/pages/LoginRegister/AgreementPolicy.h"

#include <memory>

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/model/common/LoadTxtUrl.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/ScrollRect.h"

LUMI_COMPONENT(AgreementPolicy) {
  t.Field("ContentText", &AgreementPolicy::ContentText);
  t.Field("Panel", &AgreementPolicy::Panel);
  t.Field("LoadTxtUrl", &AgreementPolicy::LoadTxtUrl);
  t.Handler("OpenPanel", &AgreementPolicy::OpenPanel);
  t.Handler("ClosePanel", &AgreementPolicy::ClosePanel);
}

std::string AgreementPolicy::DocumentName(int index) {
  switch (index) {
    case 1:
      return "privacy";
    case 3:
      return "logout";
    default:
      return "agreement";
  }
}

std::string AgreementPolicy::DocumentUrl(int index) {
  return HttpsConfig::ResourceUrl + FOLDER + DocumentName(index) + ".txt";
}

void AgreementPolicy::OpenPanel(int index) {
  // The buttons of a scene pass the index; one without its panel child is a scene mistake that
  // must not take the page down.
  if (!Panel || index < 0 || index >= Panel->ChildCount()) {
    OtherTool::TipWarning(std::string(NO_DOCUMENT_TIP) + ":" + std::to_string(index));
    return;
  }
  if (SetActiveRequest::Instance)
    SetActiveRequest::Instance->OpenObject(Owner());
  else
    Owner()->SetActive(true);
  for (auto* child : Panel->Children()) child->SetActive(false);
  Panel->Child(index)->SetActive(true);
  // The previous document never shows under the new title, not even while this one loads.
  if (ContentText) ContentText->SetText("");
  StartCoroutine(Load(++_serial, DocumentUrl(index)));
}

void AgreementPolicy::ClosePanel() {
  if (SetActiveRequest::Instance)
    SetActiveRequest::Instance->CloseObject(Owner());
  else
    Owner()->SetActive(false);
}

engine::Task AgreementPolicy::Load(int serial, std::string url) {
  engine::Handle<AgreementPolicy> self(this);
  if (LoadTxtUrl) {
    auto result = std::make_shared<::LoadTxtUrl::Result>();
    co_await LoadTxtUrl->TxtLoading(LOADER_NAME, url, result);
    if (!self || serial != _serial) co_return;
    if (ContentText) ContentText->SetText(Str(result->Text));
  }
  // One frame for the layout to size the text, then to the top of the scroll view.
  co_await engine::WaitFrames{1};
  if (self && serial == _serial) ScrollToTop();
}

void AgreementPolicy::ScrollToTop() {
  if (!ContentText) return;
  auto* scroll = ContentText->Owner()->GetComponentInParent<engine::ScrollRect>();
  if (!scroll) return;
  scroll->StopMovement();
  scroll->SetVerticalNormalizedPosition(1);
}
