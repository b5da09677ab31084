// Weak handles: every reference from one component to another object or component is a
// Handle<T>, which tests false once its target is destroyed (from the moment Destroy is called;
// the memory stays valid until the end of that frame).
#pragma once
#include <memory>

namespace engine {

struct Lifeline {
  bool alive = true;
};

// Base of everything a handle may point at.
class Trackable {
 public:
  Trackable() : _lifeline(std::make_shared<Lifeline>()) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { _lifeline->alive = false; }

  bool IsAlive() const { return _lifeline->alive; }
  const std::shared_ptr<Lifeline>& GetLifeline() const { return _lifeline; }

  // Handles to this test false from now on (the engine calls it when destroying).
  void MarkDead() { _lifeline->alive = false; }

 private:
  std::shared_ptr<Lifeline> _lifeline;
};

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { Reset(target); }
  template <typename U>
  Handle(const Handle<U>& other) : _target(other.RawUnchecked()), _life(other.LifelineRef()) {}

  void Reset(T* target = nullptr) {
    _target = target;
    _life = target ? target->GetLifeline() : nullptr;
  }
  // The target when it is alive, else nullptr.
  T* Get() const { return (_life && _life->alive) ? _target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  // True when the handle was set to something that has since been destroyed.
  bool WasDestroyed() const { return _life && !_life->alive; }

  T* RawUnchecked() const { return _target; }
  const std::shared_ptr<Lifeline>& LifelineRef() const { return _life; }

 private:
  T* _target = nullptr;
  std::shared_ptr<Lifeline> _life;
};

}  // namespace engine
