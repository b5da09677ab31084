// GameObject: a named node of a scene tree. It owns its children and its components; its own
// active flag combines with its parents' into ActiveInHierarchy. Destroy is deferred to the end of
// the frame, but a destroyed object leaves searches (Find, GetComponent...) at once.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"

namespace engine {

class Scene;

class GameObject : public Trackable {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // Tree.
  GameObject* Parent() const { return _parent; }
  Scene* GetScene() const { return _scene; }
  // Moves this object under `parent` (nullptr: a root of the current scene) at `index`
  // (-1: last). Keeps its rect values as they are.
  void SetParent(GameObject* parent, int index = -1);
  // Takes ownership of a new child (built off-scene) at `index` (-1: last); it becomes active in
  // the hierarchy, with its hooks, when this object is.
  GameObject* AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
  int ChildCount() const { return static_cast<int>(_children.size()); }
  GameObject* Child(int index) const;
  // Live children in sibling order (destroyed ones left out).
  std::vector<GameObject*> Children() const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  // Slash-separated path from the scene root, e.g. "Canvas/Panel/Button".
  std::string Path() const;
  // A descendant by relative path ("Panel/Button"); nullptr when missing.
  GameObject* Find(const std::string& relativePath) const;
  // The first descendant with this name, depth first, inactive ones included.
  GameObject* FindDeep(const std::string& name) const;
  bool IsChildOf(const GameObject* ancestor) const;

  // Activity.
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool IsDestroyed() const { return !IsAlive(); }

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  template <typename T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : _children)
      if (ch->IsAlive())
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->_parent)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& AllComponents() const { return _components; }
  // The first live component whose registered type name is `typeName` (base names match too).
  Component* GetComponentByName(const std::string& typeName) const;

  RectTransform Rect;

 private:
  friend class Engine;
  friend class Scene;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!IsAlive() || (!includeInactive && !_activeInHierarchy)) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : _children) ch->CollectInChildren<T>(out, includeInactive);
  }
  void AttachScene(Scene* scene);
  std::unique_ptr<GameObject> DetachSelf();
  bool ParentActive() const;

  std::string _name;
  GameObject* _parent = nullptr;
  Scene* _scene = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;  // true only once it is in a live scene
  bool _destroyQueued = false;
};

}  // namespace engine
