// BehaviourSingleton<T>: a scene component whose Instance is set when it is created (its creation
// hook). Instance is a weak handle: it tests false once the component is destroyed, e.g. when its
// scene was left. No duplicate check: the last one created wins.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

template <typename T>
class BehaviourSingleton : public engine::Component {
 public:
  static inline engine::Handle<T> Instance;

  // Instance = this component (absent if it is not a T).
  virtual void RegisterInstance() { Instance.Reset(dynamic_cast<T*>(this)); }

  void OnCreate() final {
    RegisterInstance();
    OnCreated();
  }

 protected:
  // The derived component's own creation work, after registration.
  virtual void OnCreated() {}
};
