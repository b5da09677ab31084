// TipNode: one dot of a carousel's page indicator. refItem is the content item it stands for;
// a press (scene binding to Click) asks the carousel to move to that item. Selected and
// Unselected animate the dot's two pictures by scale over the carousel's swipeTime (0.4 s for a
// dot without a carousel), hiding a picture once it has shrunk to 0.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ImageSwiper;

class TipNode : public engine::Component {
 public:
  engine::Handle<engine::GameObject> selImg;
  engine::Handle<engine::GameObject> unselImg;
  engine::Handle<engine::GameObject> refItem;
  engine::Handle<ImageSwiper> imageSwiper;

  void Click();
  void Selected();
  void Unselected();

 private:
  float Duration() const;
  void StopAnimations();
};
