/*
 * Fills one case card from a record and shows the same picture again in a popup on request.
 * InitItem has to run before ButPictureDetail, which takes the name and picture address from the
 * record kept there.
 */
#include "app/pages/ClassicCase/ClassicCaseItem.h"

#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/MediaUrl.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(ClassicCaseItem) {
  t.Field("Picture", &ClassicCaseItem::Picture);
  t.Field("NameText", &ClassicCaseItem::NameText);
  t.Field("AgeText", &ClassicCaseItem::AgeText);
  t.Handler("ButPictureDetail", &ClassicCaseItem::ButPictureDetail);
}

void ClassicCaseItem::InitItem(const ClassicCaseConfig::ClassicCase& config) {
  // Kept as a copy, because the list passes elements of a temporary page vector that is gone by
  // the time the picture is tapped.
  _config = config;
  Owner()->SetActive(true);
  if (NameText) NameText->SetText(config.name);
  if (AgeText) AgeText->SetText(config.age + "岁");
  if (Picture) Picture->LoadImage(config.name + "病例", MediaUrl::FromReply(config.img), false);
}

void ClassicCaseItem::ButPictureDetail(engine::GameObject* loadTexture) {
  if (!loadTexture) return;
  // The large view sits in a popup: the loader is on it or on one of its children.
  auto* loader = loadTexture->GetComponent<LoadTextureUrl>();
  // A popup without any loader still opens, just without loading a picture.
  if (!loader)
    if (auto* child = loadTexture->FindDeep("Picture")) loader = child->GetComponent<LoadTextureUrl>();
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->OpenObject(loadTexture);
  if (loader) loader->LoadImage(_config.name + "病例", MediaUrl::FromReply(_config.img), true);
}
