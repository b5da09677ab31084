// UIUtility: the verification-code countdown and small widget helpers.
#pragma once
#include <string>
#include <vector>

#include "app/framework/tools/UtilityTool.h"
#include "engine/media/Sprite.h"
#include "engine/task/Task.h"

namespace engine {
class Button;
class Dropdown;
class Text;
class Texture;
}  // namespace engine

class UtilityTool::UIUtility {
 public:
  // The countdown after a code was sent: the button is blocked and the label counts 60, 59 ... 1,
  // one second of game time each, then the button is free again and the label reads "获取验证码".
  // The caller starts it on its own component; the widgets are held weakly.
  static engine::Task CodeCountdown(engine::Button* bCode, engine::Text* tCode);
  // A sprite over the whole texture, pivot at its centre.
  static engine::SpriteRef TextureToSprite(engine::Texture* texture);
  // Replaces the dropdown's options with one per string, in order.
  static void SetDropdown(engine::Dropdown* dropdown, const std::vector<std::string>& strings);

  static constexpr int COUNTDOWN_SECONDS = 60;
  static constexpr const char* COUNTDOWN_DONE_TEXT = "获取验证码";
};
