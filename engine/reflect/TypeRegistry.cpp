/*
 * Keeps the process-wide table of component types, which Add fills and Find, All and Create read.
 * One map owns each TypeInfo under its name; a second points at the same record by C++ type. A
 * base is stored only as a type_index, so the field, handler and IsA searches go through the
 * second map to climb from a type to its bases, and they end where a base is unset or not
 * registered.
 */
#include "engine/reflect/TypeRegistry.h"

#include <map>

namespace engine {
namespace {
struct Registry {
  std::map<std::string, std::unique_ptr<TypeInfo>> byName;
  std::map<std::type_index, TypeInfo*> byType;
};
// The local static is built on the first call, so registrations that run during static
// initialisation find the maps ready.
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

const TypeInfo* TypeInfo::BaseInfo() const {
  if (BaseType == typeid(void)) return nullptr;
  return TypeRegistry::Find(BaseType);
}

const FieldInfo* TypeInfo::FindField(const std::string& name) const {
  for (const TypeInfo* t = this; t; t = t->BaseInfo())
    for (auto& f : t->Fields)
      if (f.Name == name) return &f;
  return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(const std::string& name) const {
  for (const TypeInfo* t = this; t; t = t->BaseInfo())
    for (auto& h : t->Handlers)
      if (h.Name == name) return &h;
  return nullptr;
}

bool TypeInfo::IsA(const std::string& typeName) const {
  for (const TypeInfo* t = this; t; t = t->BaseInfo())
    if (t->Name == typeName) return true;
  return false;
}

TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index type) {
  // The core finds the records of components made in code through this (AddComponent).
  ComponentType::InstallLookup([](std::type_index t) -> const ComponentType* { return Find(t); });
  // A repeated name keeps the same TypeInfo object, so pointers to it stay valid.
  auto& slot = Reg().byName[name];
  if (!slot) slot = std::make_unique<TypeInfo>();
  slot->Name = name;
  slot->Type = type;
  Reg().byType[type] = slot.get();
  return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto it = Reg().byName.find(name);
  return it == Reg().byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto it = Reg().byType.find(type);
  return it == Reg().byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : Reg().byName) out.push_back(t.get());
  return out;
}

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) {
  const TypeInfo* t = Find(name);
  // Create is an empty function for types that cannot be built, and calling it would throw.
  if (!t || !t->Create) return nullptr;
  auto c = t->Create();
  c->_type = t;
  return c;
}

}  // namespace engine
