/*
 * Loads the contact picture once the component has started and the home data is stored, whichever
 * comes last. OnStart and DataArrived both end in Load.
 */
#include "app/pages/HomePage/HomeContactImg.h"

#include "app/framework/model/common/LoadTextureUrl.h"
#include "app/pages/HomePage/HomePageMgr.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(HomeContactImg) {
  t.Field("LoadTexture", &HomeContactImg::LoadTexture);
}

void HomeContactImg::OnStart() {
  _started = true;
  Load();
}

void HomeContactImg::DataArrived() {
  // Not run yet: its own first frame loads from the data.
  if (_started) Load();
}

void HomeContactImg::Load() {
  if (_asked || !LoadTexture) return;
  const auto& result = HomePageMgr::GetInstance().HomePageResult();
  if (!result) return;
  // Set only after the data was found, so an early call leaves a later one free to load.
  _asked = true;
  LoadTexture->LoadImage(PICTURE_NAME, result->customerLinkCode, false);
}
