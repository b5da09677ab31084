// SpeciaKnowVideo: the short-video grid: category tabs (toggles named after the category index)
// over cards with cover pictures; a card opens its video in the video panel. Cards are reused
// across categories, surplus ones hidden.
#pragma once
#include <string>
#include <vector>

#include "app/pages/Specialteam/KnowVideoConfig.h"
#include "app/pages/Specialteam/SpeciaVideoPlay.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

class SpeciaKnowVideo : public engine::Component {
 public:
  ::KnowVideoConfig KnowVideoConfig;
  engine::Handle<SpeciaVideoPlay> VideoPlayer;
  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::GameObject> Content;

  static std::string CoverUrl(const std::string& path);
  static std::string VideoUrl(const std::string& path);
  // The category index of a tab's name: whole decimal digits, else -1.
  static int TabIndex(const std::string& name);

  void OnStart() override;
  void OpenKnowVideo(engine::GameObject* toggle);
  void CreatItem(const std::vector<std::string>& videoPaths);
  void LoadImage(engine::GameObject* item, const std::string& path);

 private:
  engine::Handle<engine::Toggle> _toggle;
};
