/*
 * Runs the training overlay and its clock. Opening switches a portrait screen and the canvas
 * scaler to landscape, then zeroes and starts the clock; from then on each frame adds its unscaled
 * time and rewrites the label. Quitting puts the portrait layout back, hides everything under the
 * owner and hands over to the package request and the app-wide reset.
 */
#include "app/framework/control/HotUpdateGaming.h"

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/UtilityTool.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(HotUpdateGaming) {
  t.Field("Scaler", &HotUpdateGaming::Scaler);
  t.Field("Training", &HotUpdateGaming::Training);
  t.Field("TextGameTime", &HotUpdateGaming::TextGameTime);
  t.Handler("OpenGameTime", &HotUpdateGaming::OpenGameTime);
  t.Handler("ButQuitCourse", &HotUpdateGaming::ButQuitCourse);
  t.Handler("ButAddQiWei", &HotUpdateGaming::ButAddQiWei);
}

void HotUpdateGaming::OpenGameTime() {
  using engine::ScreenOrientation;
  auto o = engine::Screen::Orientation();
  // Orientation and scaler change together, because the reference size and match value belong to
  // one layout. A screen already in landscape leaves both untouched.
  if (o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown) {
    engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    if (auto* c = Scaler.Get()) {
      c->ReferenceResolution = {2048, 1536};
      c->MatchWidthOrHeight = 1;
    }
  }
  if (auto* t = Training.Get()) t->SetActive(true);
  _trainDuration = 0;
  _isRunning = true;
}

void HotUpdateGaming::OnUpdate() {
  // Stays false until the first OpenGameTime, so the label isn't written before training starts.
  if (!_isRunning) return;
  _trainDuration += engine::Time::UnscaledDeltaTime();
  if (auto* t = TextGameTime.Get()) t->SetText(UtilityTool::TimeUtility::TimeOfMs1(_trainDuration));
}

void HotUpdateGaming::ButQuitCourse() {
  using engine::ScreenOrientation;
  auto o = engine::Screen::Orientation();
  if (o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight) {
    engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    if (auto* c = Scaler.Get()) {
      c->ReferenceResolution = {750, 1624};
      c->MatchWidthOrHeight = 0;
    }
  }
  // Goes through all the owner's children, not just Training, so other panels under it close as
  // well.
  if (Owner())
    for (auto* child : Owner()->Children()) child->SetActive(false);
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage("TrainCenter");
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->InitGlobalConfig();
}

void HotUpdateGaming::ButAddQiWei() {
  UrlOpener::OpenUrl(HttpsConfig::ServiceUrl);
}
