#include "app/framework/tools/Singleton.h"

namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void SingletonResets::Add(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
}

void SingletonResets::ResetAllForTests() {
  auto list = std::move(Resets());
  Resets().clear();
  // Later singletons may use earlier ones while they go, so drop them newest first.
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}
