// LevelMapBtnLevel: one level button of the map. InitItem(n) shows level n from the stored best
// score and unlock level of the manager's family (hidden beyond the last level, not
// interactable and without its score above the unlock level, the finished picture and outline
// at a full score). A click plays that level on the game panel.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class LevelMapBtnLevel : public engine::Component {
 public:
  engine::Handle<engine::Button> Btn;
  engine::SpriteRef FinishedSprite;
  engine::Handle<engine::Text> ScoreText;
  engine::Handle<engine::Text> LevelText;

  void OnCreate() override;
  void InitItem(int n);
  void BtnLevel();
  int Index() const { return _index; }
  // The key prefix the button was set up with (the scene's name in the choose games).
  const std::string& KeyPrefix() const { return _keyPrefix; }

 private:
  int _index = 0;
  std::string _keyPrefix;
};
