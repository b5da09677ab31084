#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// StartCoroutine, Invoke and their kin are defined in engine/task/ComponentSequences.cpp, beside
// the scheduler that runs them: the core only tells the engine's systems that a component ends.
Component::~Component() {
  if (Engine* e = Engine::Current()) e->OnComponentHalted(*this, true);
}

const std::string& Component::TypeName() const {
  static const std::string empty;
  return _type ? _type->Name : empty;
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_owner && _owner->ActiveInHierarchy() && Engine::Current())
    Engine::Current()->OnComponentEnabled(this, enabled);
}

bool Component::IsActiveAndEnabled() const {
  return _enabled && IsAlive() && _owner && _owner->ActiveInHierarchy();
}

}  // namespace engine
