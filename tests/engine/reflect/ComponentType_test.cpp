// Components added in code learn their registered type from the registry through the core's
// lookup: the type name, and finding a component by its own or a base type's name.
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class TypeProbeBase : public Component {};
class TypeProbeDerived : public TypeProbeBase {};
class TypeProbeUnregistered : public Component {};
LUMI_COMPONENT(TypeProbeBase) {}
LUMI_COMPONENT(TypeProbeDerived) {
  t.Base<TypeProbeBase>();
}

class ComponentTypeTest : public EngineFixture {};

TEST_F(ComponentTypeTest, CodeAddedComponentsCarryTheirRegisteredType) {
  struct Case {
    const char* name;
    Component* (*add)(GameObject*);
    std::string typeName;
    std::vector<std::string> foundBy;     // GetComponentByName finds it under these names
    std::vector<std::string> notFoundBy;  // and not under these
  };
  std::vector<Case> cases = {
      {"registered derived type", [](GameObject* g) -> Component* {
         return g->AddComponent<TypeProbeDerived>();
       },
       "TypeProbeDerived", {"TypeProbeDerived", "TypeProbeBase"}, {"Component", "Probe", ""}},
      {"registered base type",
       [](GameObject* g) -> Component* { return g->AddComponent<TypeProbeBase>(); },
       "TypeProbeBase", {"TypeProbeBase"}, {"TypeProbeDerived"}},
      {"unregistered type",
       [](GameObject* g) -> Component* { return g->AddComponent<TypeProbeUnregistered>(); }, "",
       {}, {"TypeProbeUnregistered", "TypeProbeBase", ""}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* g = engine.CreateObject(c.name);
    Component* added = c.add(g);
    EXPECT_EQ(added->TypeName(), c.typeName);
    if (c.typeName.empty()) {
      EXPECT_EQ(added->Type(), nullptr);
    } else {
      ASSERT_NE(added->Type(), nullptr);
      EXPECT_EQ(added->Type(), TypeRegistry::Find(c.typeName));
    }
    for (auto& n : c.foundBy) EXPECT_EQ(g->GetComponentByName(n), added) << n;
    for (auto& n : c.notFoundBy) EXPECT_EQ(g->GetComponentByName(n), nullptr) << n;
    Engine::Destroy(g);
    Step();
  }
}

}  // namespace
}  // namespace engine
