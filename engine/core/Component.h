// Component: behaviour attached to a GameObject. The engine calls the hooks in this order:
// OnCreate (once, when the object is first active), OnEnable, OnStart (once, in the first frame
// after it was enabled), OnUpdate (every frame while enabled), OnDisable, OnDestroy (at the end
// of the frame in which the object or component was destroyed). Exceptions from hooks are logged.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Task;
class CoroutineHandle;
struct TypeInfo;  // the registry's record (engine/reflect/TypeRegistry.h), a ComponentType

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  GameObject* Owner() const { return _owner; }
  // The registered type name ("" for unregistered types).
  const std::string& TypeName() const;
  // The registered type's record (nullptr for unregistered types); a template only so that the
  // core compiles without the registry's definition of TypeInfo.
  template <typename Info = TypeInfo>
  const Info* Type() const {
    return static_cast<const Info*>(_type);
  }

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Sequences owned by this component: they stop when its object goes inactive or is destroyed.
  // These and the timed calls below are run by engine/task's Scheduler (defined there).
  CoroutineHandle StartCoroutine(Task task);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines();

  // Timed calls of this component's own operations, by key (scaled time).
  void Invoke(const std::string& key, float delaySeconds, std::function<void()> call);
  void InvokeRepeating(const std::string& key, float delaySeconds, float intervalSeconds,
                       std::function<void()> call);
  bool IsInvoking(const std::string& key) const;
  bool IsInvoking() const;
  void CancelInvoke(const std::string& key);
  void CancelInvoke();

  // Hooks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend struct TypeInfo;
  friend class TypeRegistry;
  GameObject* _owner = nullptr;
  const ComponentType* _type = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
  bool _started = false;
  bool _destroyQueued = false;
  bool _inUpdateList = false;
};

}  // namespace engine
