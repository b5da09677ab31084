/*
 * Keeps the scene tree and the active flags, and tells the engine when a change of either alters
 * whether an object is active. A node is owned by its parent's child list or its scene's root
 * list, so a move takes it out with DetachSelf, inserts it elsewhere and passes the scene down
 * with AttachScene. _activeInHierarchy is read here but written by the engine, whose OnActivated
 * and OnDeactivated run the hooks. Lookups by name pass over children and components marked dead,
 * which stay in the lists until the engine frees them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then components, so that nothing outlives what it may point at.
  _children.clear();
  _components.clear();
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= static_cast<int>(_children.size())) return nullptr;
  return _children[index].get();
}

std::vector<GameObject*> GameObject::Children() const {
  std::vector<GameObject*> out;
  out.reserve(_children.size());
  for (auto& c : _children)
    if (c->IsAlive()) out.push_back(c.get());
  return out;
}

int GameObject::SiblingIndex() const {
  // Dead siblings count: with a dead A before B, B's index is 1 although Children() lists it
  // first. Off-scene and without a parent, the scan finds nothing and yields 0.
  const auto& list = _parent ? _parent->_children : (_scene ? _scene->_roots : _children);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = _parent ? _parent->_children : _scene->_roots;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  auto self = std::move(*it);
  list.erase(it);
  // The index counts places after the removal: moving A of A, B, C to 1 gives B, A, C. A negative
  // or too large one means last.
  if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
  list.insert(list.begin() + index, std::move(self));
}

// The object must be in its parent's or scene's list. The caller takes over ownership: dropping
// the result deletes the whole subtree.
std::unique_ptr<GameObject> GameObject::DetachSelf() {
  auto& list = _parent ? _parent->_children : _scene->_roots;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  _parent = nullptr;
  return self;
}

void GameObject::AttachScene(Scene* scene) {
  _scene = scene;
  for (auto& c : _children) c->AttachScene(scene);
}

bool GameObject::ParentActive() const {
  if (_parent) return _parent->_activeInHierarchy;
  return _scene && _scene->IsLive();
}

void GameObject::SetParent(GameObject* parent, int index) {
  // The same parent changes nothing, index included; a root given nullptr goes on and is moved
  // among the roots.
  if (parent == _parent && parent) return;
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error("SetParent: " + Path() + " cannot become a child of its own descendant");
    return;
  }
  Scene* targetScene = parent ? parent->_scene : _scene;
  if (!_scene && !_parent) {
    Log::Error("SetParent: " + _name + " is not in a scene");
    return;
  }
  bool wasActive = _activeInHierarchy;
  std::unique_ptr<GameObject> self = DetachSelf();
  _parent = parent;
  auto& list = parent ? parent->_children : targetScene->_roots;
  if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
  list.insert(list.begin() + index, std::move(self));
  AttachScene(targetScene);
  // Worked out after the move, as ParentActive reads the new parent or scene. Hooks run only if
  // the result differs from before.
  bool nowActive = _activeSelf && ParentActive();
  if (wasActive != nowActive && Engine::Current()) {
    if (nowActive)
      Engine::Current()->OnActivated(this);
    else
      Engine::Current()->OnDeactivated(this);
  }
}

GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
  GameObject* raw = child.get();
  raw->_parent = this;
  raw->AttachScene(_scene);
  if (index < 0 || index > static_cast<int>(_children.size()))
    index = static_cast<int>(_children.size());
  _children.insert(_children.begin() + index, std::move(child));
  if (_activeInHierarchy && raw->_activeSelf && Engine::Current())
    Engine::Current()->OnActivated(raw);
  return raw;
}

std::string GameObject::Path() const {
  return _parent ? _parent->Path() + "/" + _name : _name;
}

GameObject* GameObject::Find(const std::string& relativePath) const {
  const GameObject* cur = this;
  size_t start = 0;
  while (start <= relativePath.size()) {
    size_t slash = relativePath.find('/', start);
    std::string part =
        relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty parts and "." stay where they are, so "Panel//Button" equals "Panel/Button" and ""
    // gives this object; ".." climbs, and fails above a root.
    if (!part.empty() && part != ".") {
      const GameObject* next = nullptr;
      if (part == "..") {
        next = cur->_parent;
      } else {
        for (auto& c : cur->_children)
          if (c->IsAlive() && c->_name == part) {
            next = c.get();
            break;
          }
      }
      if (!next) return nullptr;
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDeep(const std::string& name) const {
  for (auto& c : _children) {
    if (!c->IsAlive()) continue;
    if (c->_name == name) return c.get();
    if (auto* g = c->FindDeep(name)) return g;
  }
  return nullptr;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* g = _parent; g; g = g->_parent)
    if (g == ancestor) return true;
  return false;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  // Under an inactive parent the flag is just remembered; OnActivated reads it when the parent
  // comes on.
  if (!ParentActive()) return;  // the hierarchy state does not change
  if (Engine* e = Engine::Current()) {
    if (active)
      e->OnActivated(this);
    else
      e->OnDeactivated(this);
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->_owner = this;
  // typeid(*c) gives the most derived class, not Component. A record set beforehand is kept.
  if (!c->_type) c->_type = ComponentType::Find(typeid(*c));
  _components.push_back(std::move(component));
  // On an inactive object the hooks wait for OnActivated.
  if (_activeInHierarchy && Engine::Current()) Engine::Current()->OnComponentAdded(c);
  return c;
}

Component* GameObject::GetComponentByName(const std::string& typeName) const {
  for (auto& c : _components) {
    if (!c->IsAlive()) continue;
    if (c->_type && c->_type->IsA(typeName)) return c.get();
  }
  return nullptr;
}

}  // namespace engine
