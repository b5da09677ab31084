// ScenePlaceholder: the controller of a scene whose page, test or game is not built yet. Its back
// button switches to the scene the page returns to (BackScene, or the scene a preference names
// when BackScenePreference is set and the preference holds one); Open switches to any scene, for
// the buttons of a placeholder hub. Each switch goes through the scene switcher when it is alive.
#pragma once
#include <string>

#include "engine/core/Component.h"

class ScenePlaceholder : public engine::Component {
 public:
  std::string BackScene;
  std::string BackScenePreference;

  void Back();
  void Open(std::string scene);
  // Where Back goes now.
  std::string BackTarget() const;
};
