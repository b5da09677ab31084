// Component's sequences and timed calls (declared in engine/core/Component.h), defined here so
// that the core does not depend on the scheduler: each goes to the running engine's Scheduler.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/task/Scheduler.h"

namespace engine {
namespace {
// Looks up the scheduler for the calls that would start something, and warns with the operation's
// name and the owner's path when there is none. The stop, cancel and query methods below read
// Scheduler::Current() themselves, so they do nothing, silently, without an engine.
Scheduler* Running(const char* operation, const Component* component) {
  Scheduler* s = Scheduler::Current();
  if (!s)
    Log::Warning(std::string(operation) + ": no engine runs sequences" +
                 (component->Owner() ? std::string(": ") + component->Owner()->Path() : ""));
  return s;
}
}  // namespace

CoroutineHandle Component::StartCoroutine(Task task) {
  Scheduler* s = Running("StartCoroutine", this);
  // An empty handle answers IsRunning() with false, so a caller can keep and test it even when
  // nothing was started.
  return s ? s->Start(this, std::move(task)) : CoroutineHandle{};
}
void Component::StopCoroutine(const CoroutineHandle& handle) {
  if (Scheduler* s = Scheduler::Current()) s->Stop(handle);
}
void Component::StopAllCoroutines() {
  if (Scheduler* s = Scheduler::Current()) s->StopAll(this);
}

void Component::Invoke(const std::string& key, float delaySeconds, std::function<void()> call) {
  // The interval of 0 makes this a single call: FireInvokes repeats an entry only when its
  // interval is above 0. InvokeRepeating with such an interval therefore fires once too.
  if (Scheduler* s = Running("Invoke", this))
    s->Invoke(this, key, delaySeconds, 0, std::move(call));
}
void Component::InvokeRepeating(const std::string& key, float delaySeconds, float intervalSeconds,
                                std::function<void()> call) {
  if (Scheduler* s = Running("InvokeRepeating", this))
    s->Invoke(this, key, delaySeconds, intervalSeconds, std::move(call));
}
bool Component::IsInvoking(const std::string& key) const {
  Scheduler* s = Scheduler::Current();
  // The key goes by pointer so that null can mean "whatever the key" in the overload below. An
  // empty string is still an ordinary key.
  return s && s->IsInvoking(this, &key);
}
bool Component::IsInvoking() const {
  Scheduler* s = Scheduler::Current();
  return s && s->IsInvoking(this, nullptr);
}
void Component::CancelInvoke(const std::string& key) {
  if (Scheduler* s = Scheduler::Current()) s->CancelInvoke(this, &key);
}
void Component::CancelInvoke() {
  if (Scheduler* s = Scheduler::Current()) s->CancelInvoke(this, nullptr);
}

}  // namespace engine
