// WidgetBinding: how the media players (GIF, video) show their output in an interface widget on
// their own object: a raw image is pointed at the texture, an image gets a sprite over it. The
// interface side installs the binder at start-up; without one, players only expose Output().
#pragma once

namespace engine {

class GameObject;
class Texture;

class WidgetBinding {
 public:
  using Binder = void (*)(GameObject* object, Texture* texture);
  static void Install(Binder binder);
  // Shows `texture` in the widget on `object`, when it has one and a binder is installed.
  static void Bind(GameObject* object, Texture* texture);
};

}  // namespace engine
