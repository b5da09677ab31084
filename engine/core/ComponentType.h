// ComponentType: what the core knows of a component's registered type: its name, and whether it
// is or derives from a type of a given name. The type registry (engine/reflect) makes the records,
// derived from this one, and installs the lookup by C++ type that GameObject::AddComponent uses.
#pragma once
#include <string>
#include <typeindex>

namespace engine {

struct ComponentType {
  std::string Name;

  virtual ~ComponentType() = default;
  virtual bool IsA(const std::string& typeName) const = 0;

  using Lookup = const ComponentType* (*)(std::type_index type);
  static void InstallLookup(Lookup lookup);
  // The record of a C++ type (nullptr when it is not registered, or no registry is linked).
  static const ComponentType* Find(std::type_index type);
};

}  // namespace engine
