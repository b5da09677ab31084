// SpecialteamView: the view of the specialist-team page: its lead form and the objects of the
// store links.
#pragma once
#include <vector>

#include "app/pages/Specialteam/QelFromSubmitInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class SpecialteamView : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> IosObjs;
  engine::Handle<::QelFromSubmitInfo> QelFromSubmitInfo;

  // Starts the daily offer of the lead form.
  void InitView();
};
