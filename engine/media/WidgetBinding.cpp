/*
 * Keeps one process-wide function pointer and forwards Bind to it; without an object, a texture or
 * a binder nothing happens.
 */
#include "engine/media/WidgetBinding.h"

namespace engine {
namespace {
WidgetBinding::Binder& Current() {
  static WidgetBinding::Binder binder = nullptr;
  return binder;
}
}  // namespace

void WidgetBinding::Install(Binder binder) {
  Current() = binder;
}

void WidgetBinding::Bind(GameObject* object, Texture* texture) {
  if (object && texture && Current()) Current()(object, texture);
}

}  // namespace engine
