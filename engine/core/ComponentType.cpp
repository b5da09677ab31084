#include "engine/core/ComponentType.h"

namespace engine {
namespace {
// Constant-initialised, so that registrations running in static initialisers find it set.
constinit ComponentType::Lookup installed = nullptr;
}  // namespace

void ComponentType::InstallLookup(Lookup lookup) {
  installed = lookup;
}

const ComponentType* ComponentType::Find(std::type_index type) {
  return installed ? installed(type) : nullptr;
}

}  // namespace engine
