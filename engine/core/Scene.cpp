/*
 * Owns the scene's top-level objects and finds objects by path, passing over roots already marked
 * dead.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::~Scene() {
  // Destroys the roots while the scene's other members still exist.
  _roots.clear();
}

GameObject* Scene::CreateRoot(std::string name, bool active) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  // Set before AddRoot, so that AttachScene already meets the requested state.
  obj->_activeSelf = active;
  GameObject* raw = obj.get();
  AddRoot(std::move(obj));
  return raw;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root, int index) {
  root->_parent = nullptr;
  root->AttachScene(this);
  // A negative index, or one past the end, appends.
  if (index < 0 || index > static_cast<int>(_roots.size())) index = static_cast<int>(_roots.size());
  _roots.insert(_roots.begin() + index, std::move(root));
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (auto& r : _roots)
    if (r->IsAlive()) out.push_back(r.get());
  return out;
}

GameObject* Scene::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& r : _roots) {
    if (!r->IsAlive() || r->Name() != head) continue;
    if (slash == std::string::npos) return r.get();
    // Roots may share a name: if the rest of the path is not under this one, the next is tried.
    if (GameObject* g = r->Find(path.substr(slash + 1))) return g;
  }
  return nullptr;
}

}  // namespace engine
