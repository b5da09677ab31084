// Engine::Instantiate: clones a subtree through the registered fields of its components.
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Links a component to its clone, so Instantiate can copy the fields in a second pass.
struct Pair {
  const Component* Original;
  Component* Clone;
};

// Works depth first: the object, its live components, then each child by recursion. Each clone is
// entered in map, and pairs lists the components whose registered fields are still to be copied.
std::unique_ptr<GameObject> CloneTree(const GameObject* src, RemapTable& map,
                                      std::vector<Pair>& pairs) {
  auto dst = std::make_unique<GameObject>(src->Name());
  dst->SetActive(src->ActiveSelf());
  dst->Rect = src->Rect;
  map.Add(src, dst.get());
  for (auto& c : src->AllComponents()) {
    if (!c->IsAlive()) continue;
    // A component without type info is treated like one the registry cannot create: it is left out
    // with a warning and gets no map entry, so RemapTable::Map returns the original for it.
    auto clone = c->Type() ? TypeRegistry::Create(c->Type()->Name) : nullptr;
    if (!clone) {
      Log::Warning("Instantiate: " + src->Path() + " has a component that cannot be cloned");
      continue;
    }
    clone->SetEnabled(c->Enabled());
    Component* raw = dst->AddComponent(std::move(clone));
    map.Add(c.get(), raw);
    pairs.push_back({c.get(), raw});
  }
  for (GameObject* ch : src->Children()) dst->AdoptChild(CloneTree(ch, map, pairs));
  return dst;
}

}  // namespace

GameObject* Engine::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original || !original->IsAlive()) return nullptr;
  RemapTable map;
  std::vector<Pair> pairs;
  std::unique_ptr<GameObject> clone = CloneTree(original, map, pairs);
  // Fields are copied once every clone exists, so references inside the subtree can be remapped.
  for (auto& p : pairs)
    for (const TypeInfo* t = p.Original->Type(); t; t = t->BaseInfo())
      for (auto& f : t->Fields) f.Copy(*p.Clone, *p.Original, map);
  if (parent) return parent->AdoptChild(std::move(clone));
  Scene* s = ActiveScene();
  // Taken before the move below, which leaves clone empty.
  GameObject* raw = clone.get();
  s->AddRoot(std::move(clone));
  if (s->IsLive() && raw->ActiveSelf()) OnActivated(raw);
  return raw;
}

}  // namespace engine
