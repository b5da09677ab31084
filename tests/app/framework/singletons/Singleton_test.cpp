// Singleton bases: lazy plain singletons, scene singletons with weak Instance, finders.
#include <gtest/gtest.h>

#include "app/framework/tools/AutoBehaviourSingleton.h"
#include "app/framework/tools/BehaviourSingleton.h"
#include "app/framework/tools/Singleton.h"
#include "tests/support/EngineFixture.h"

namespace {

// Counts the constructor calls of Model; the test sets it to zero itself before it relies on exact
// numbers.
int g_constructed = 0;

class Model : public Singleton<Model> {
 public:
  Model() { ++g_constructed; }
  int Value = 0;
};

class Controller : public BehaviourSingleton<Controller> {
 public:
  bool CreatedAfterRegistration = false;

 protected:
  // Records whether Instance already pointed here when the hook ran, so the test can prove that
  // registration comes before OnCreated.
  void OnCreated() override { CreatedAfterRegistration = Instance.Get() == this; }
};

class Finder : public engine::Component {};

class SingletonTest : public engine::EngineFixture {
 protected:
  // Singletons outlive a single test. Without this reset the HasInstance check at the start of a
  // test could find a Model left by an earlier one.
  void TearDown() override { SingletonResets::ResetAllForTests(); }
};

TEST_F(SingletonTest, GetInstanceCreatesOnceAndKeepsState) {
  g_constructed = 0;
  EXPECT_FALSE(Model::HasInstance());
  Model::GetInstance().Value = 7;
  EXPECT_EQ(&Model::GetInstance(), &Model::GetInstance());
  EXPECT_EQ(Model::GetInstance().Value, 7);
  EXPECT_EQ(g_constructed, 1);
  SingletonResets::ResetAllForTests();
  // The reset dropped the object holding 7, so this call builds a new one: Value is back at 0 and
  // the constructor count rises from 1 to 2.
  EXPECT_EQ(Model::GetInstance().Value, 0);
  EXPECT_EQ(g_constructed, 2);
}

TEST_F(SingletonTest, InstanceIsSetOnCreationLastWinsAndTestsFalseOnceDestroyed) {
  auto* first = engine.CreateObject("First")->AddComponent<Controller>();
  EXPECT_EQ(Controller::Instance.Get(), first);
  EXPECT_TRUE(first->CreatedAfterRegistration);
  auto* second = engine.CreateObject("Second")->AddComponent<Controller>();
  EXPECT_EQ(Controller::Instance.Get(), second);
  // Leaving the scene destroys both controllers, so neither pointer may be used after this line.
  // Instance must notice this by itself, as nothing here clears it.
  engine.LoadSceneNow(std::make_unique<engine::Scene>("Elsewhere"));
  EXPECT_FALSE(Controller::Instance) << "its scene was left";
  EXPECT_TRUE(Controller::Instance.WasDestroyed());
  // A guarded call does nothing once the target is gone.
  int calls = 0;
  if (Controller::Instance) ++calls;
  EXPECT_EQ(calls, 0);
}

TEST_F(SingletonTest, InactiveControllerRegistersWhenFirstActivated) {
  engine::GameObject* g = engine.CreateObject("Later");
  g->SetActive(false);
  auto* c = g->AddComponent<Controller>();
  // Adding the component to an inactive object does not register it; that waits for the first
  // activation.
  EXPECT_NE(Controller::Instance.Get(), c);
  g->SetActive(true);
  EXPECT_EQ(Controller::Instance.Get(), c);
}

TEST_F(SingletonTest, AutoFinderFindsLoadedComponentsAndCreatesNothing) {
  EXPECT_EQ(AutoBehaviourSingleton<Finder>::GetInstance(), nullptr);
  EXPECT_TRUE(engine.FindAll<Finder>().empty());
  auto* f = engine.CreateObject("F")->AddComponent<Finder>();
  EXPECT_EQ(AutoBehaviourSingleton<Finder>::GetInstance(), f);
  // No frame is stepped before the next check, so the finder must stop returning the component as
  // soon as Destroy has been called.
  engine::Engine::Destroy(f->Owner());
  EXPECT_EQ(AutoBehaviourSingleton<Finder>::GetInstance(), nullptr);
}

}  // namespace
