// Scene: a loaded tree of root objects with a name. The engine owns loaded scenes; a scene is
// "live" once its creation hooks ran, and only live scenes run hooks.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene : public Trackable {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  ~Scene() override;

  const std::string& Name() const { return _name; }
  // Where the scene came from (a file path), used to load it again.
  const std::string& Source() const { return _source; }
  void SetSource(std::string source) { _source = std::move(source); }
  bool IsLive() const { return _live; }
  // A scene that draws physical sizes (calibrated optotypes): while it is loaded the window keeps
  // its scale when resized and tells the scene instead (Screen::ScaleHeld). Scene files set it
  // with "keepsPhysicalScale": true.
  bool KeepsPhysicalScale = false;

  // Adds a new root object (inactive-in-hierarchy until the scene is live).
  GameObject* CreateRoot(std::string name, bool active = true);
  void AddRoot(std::unique_ptr<GameObject> root, int index = -1);
  std::vector<GameObject*> Roots() const;
  // A live object by path from the roots ("Canvas/Panel"); nullptr when missing.
  GameObject* Find(const std::string& path) const;

 private:
  friend class Engine;
  friend class GameObject;
  std::string _name;
  std::string _source;
  bool _live = false;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
