// JsonAnimationPlayer: the grating canvas's player for animated-grating descriptions. It has no
// description format to play yet: InitAnimation logs the player's name and the text it was given
// and draws nothing; OnAnimationFinished is never called.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

class JsonAnimationPlayer : public engine::Component {
 public:
  std::function<void(const std::string&)> OnAnimationFinished;

  void InitAnimation(const std::string& v, const std::string& json = "");
};
