// Singleton<T>: a plain object created with T's default constructor on the first GetInstance()
// and kept for the life of the process. ResetAllForTests() drops every instance, so that test
// cases start as a fresh process would; the app itself never resets one.
#pragma once
#include <functional>
#include <memory>
#include <vector>

class SingletonResets {
 public:
  static void Add(std::function<void()> reset);
  static void ResetAllForTests();
};

template <typename T>
class Singleton {
 public:
  static T& GetInstance() {
    if (!instance) {
      instance.reset(new T());
      SingletonResets::Add([] { instance.reset(); });
    }
    return *instance;
  }
  static bool HasInstance() { return instance != nullptr; }

 protected:
  Singleton() = default;
  static inline std::unique_ptr<T> instance;
};
