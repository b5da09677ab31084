#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"

namespace engine {

Component::~Component() {
  Scheduler::Instance().StopAll(this);
  Scheduler::Instance().CancelInvoke(this, nullptr);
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

CoroutineHandle Component::StartCoroutine(Task task) {
  return Scheduler::Instance().Start(this, std::move(task));
}
void Component::StopCoroutine(const CoroutineHandle& handle) {
  Scheduler::Instance().Stop(handle);
}
void Component::StopAllCoroutines() {
  Scheduler::Instance().StopAll(this);
}

void Component::Invoke(const std::string& key, float delaySeconds, std::function<void()> call) {
  Scheduler::Instance().Invoke(this, key, delaySeconds, 0, std::move(call));
}
void Component::InvokeRepeating(const std::string& key, float delaySeconds, float intervalSeconds,
                                std::function<void()> call) {
  Scheduler::Instance().Invoke(this, key, delaySeconds, intervalSeconds, std::move(call));
}
bool Component::IsInvoking(const std::string& key) const {
  return Scheduler::Instance().IsInvoking(this, &key);
}
bool Component::IsInvoking() const {
  return Scheduler::Instance().IsInvoking(this, nullptr);
}
void Component::CancelInvoke(const std::string& key) {
  Scheduler::Instance().CancelInvoke(this, &key);
}
void Component::CancelInvoke() {
  Scheduler::Instance().CancelInvoke(this, nullptr);
}

}  // namespace engine
