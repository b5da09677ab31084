// AutoBehaviourSingleton<T>: finds an already loaded scene component of type T; never creates one.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

template <typename T>
class AutoBehaviourSingleton {
 public:
  static T* GetInstance() {
    if (!_instance) {
      _instance.Reset();
      if (auto* e = engine::Engine::Current()) {
        auto all = e->FindAll<T>();
        if (!all.empty()) _instance.Reset(all.front());
      }
    }
    return _instance.Get();
  }

 private:
  static inline engine::Handle<T> _instance;
};
