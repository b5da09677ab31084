// Lifecycle order of component hooks, activation, deferred destroy and searches.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/SceneReader.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Shared by all Recorders, so hooks of different objects land in one sequence. Tests clear it
// after their setup steps to compare only the calls that follow.
std::vector<std::string> g_calls;

// Records every hook with its object's name.
class Recorder : public Component {
 public:
  // The tag has a default so that a Recorder can also be made without arguments and get its Tag
  // from scene data.
  explicit Recorder(std::string tag = "") : Tag(std::move(tag)) {}
  std::string Tag;
  void OnCreate() override { g_calls.push_back(Tag + ".create"); }
  void OnEnable() override { g_calls.push_back(Tag + ".enable"); }
  void OnStart() override { g_calls.push_back(Tag + ".start"); }
  void OnUpdate() override { g_calls.push_back(Tag + ".update"); }
  void OnDisable() override { g_calls.push_back(Tag + ".disable"); }
  void OnDestroy() override { g_calls.push_back(Tag + ".destroy"); }
};
// Registers the type and its field, which lets the JSON scene below name "Recorder" and fill in
// "Tag".
LUMI_COMPONENT(Recorder) {
  t.Field("Tag", &Recorder::Tag);
}

using Calls = std::vector<std::string>;

class LifecycleTest : public EngineFixture {
 protected:
  void SetUp() override { g_calls.clear(); }
  Recorder* Add(GameObject* g, const std::string& tag) { return g->AddComponent<Recorder>(tag); }
};

// Loading runs create and enable object by object, parent before child. The inactive object gets
// no hook at all, neither on load nor in the frame after. Within the frame, every start comes
// before the first update.
TEST_F(LifecycleTest, SceneCreationHooksAllRunBeforeAnyFirstFrameHook) {
  auto report = SceneReader::ReadJson(nlohmann::json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "Tag": "a"}],
         "children": [{"name": "B", "components": [{"type": "Recorder", "Tag": "b"}]},
                      {"name": "Off", "active": false, "components": [{"type": "Recorder", "Tag": "off"}]}]}
      ]})"),
                                      "inline", ".");
  ASSERT_TRUE(report.Errors.empty());
  engine.LoadSceneNow(std::move(report.Built));
  EXPECT_EQ(g_calls, (Calls{"a.create", "a.enable", "b.create", "b.enable"}));
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (Calls{"a.start", "b.start", "a.update", "b.update"}));
}

TEST_F(LifecycleTest, ActivationTableOfCases) {
  struct Case {
    const char* name;
    std::function<void(GameObject* parent, GameObject* child)> act;
    Calls expected;
  };
  std::vector<Case> cases = {
      {"deactivate parent disables both",
       [](GameObject* p, GameObject*) { p->SetActive(false); },
       {"p.disable", "c.disable"}},
      {"deactivate an inactive child's parent touches nothing of the child",
       [](GameObject* p, GameObject* c) {
         // The child logs its own disable here; clearing the log leaves only what the parent's
         // change causes.
         c->SetActive(false);
         g_calls.clear();
         p->SetActive(false);
       },
       {"p.disable"}},
      {"reactivate runs enable but not create again",
       [](GameObject* p, GameObject*) {
         p->SetActive(false);
         g_calls.clear();
         p->SetActive(true);
       },
       {"p.enable", "c.enable"}},
      {"setting the same flag twice does nothing",
       [](GameObject* p, GameObject*) { p->SetActive(true); },
       {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* p = engine.CreateObject("P");
    GameObject* ch = engine.CreateObject("C", p);
    Add(p, "p");
    Add(ch, "c");
    // Gets create, enable, start and the first update out of the way, so that the log holds only
    // what the case does.
    Step();
    g_calls.clear();
    c.act(p, ch);
    EXPECT_EQ(g_calls, c.expected);
    Engine::Destroy(p);
    // Destruction waits for the end of a frame, so this step removes P and its child; their hooks
    // are then cleared before the next case.
    Step();
    g_calls.clear();
  }
}

TEST_F(LifecycleTest, ComponentEnabledLaterStartsOnTheNextFrameOnly) {
  GameObject* g = engine.CreateObject("G");
  Recorder* r = Add(g, "r");
  // Create and enable have already run by now, but start has not; it stays pending until the
  // component is enabled and a frame comes.
  r->SetEnabled(false);
  g_calls.clear();
  Step();
  EXPECT_TRUE(g_calls.empty());
  r->SetEnabled(true);
  EXPECT_EQ(g_calls, (Calls{"r.enable"}));
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (Calls{"r.start", "r.update"}));
}

TEST_F(LifecycleTest, DestroyLeavesSearchesAtOnceAndRunsHooksAtTheEndOfTheFrame) {
  GameObject* g = engine.CreateObject("Doomed");
  GameObject* child = engine.CreateObject("Kid", g);
  Add(child, "kid");
  Handle<GameObject> h(g);
  Step();
  g_calls.clear();
  Engine::Destroy(g);
  // The handle turns false as soon as Destroy is called, although the child's hooks wait for the
  // next frame. Destroying the parent takes the child along.
  EXPECT_FALSE(h);
  EXPECT_EQ(engine.Find("Doomed"), nullptr);
  EXPECT_TRUE(g_calls.empty()) << "hooks are deferred";
  Step();
  EXPECT_EQ(g_calls, (Calls{"kid.disable", "kid.destroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateDoesNotRunUntilNextFrame) {
  class Spawner : public Component {
   public:
    bool done = false;
    void OnUpdate() override {
      // Spawns once only; otherwise the second Step would add another object and its create and
      // enable to the log.
      if (done) return;
      done = true;
      Engine::Current()->CreateObject("Spawned")->AddComponent<Recorder>("spawned");
    }
  };
  engine.CreateObject("S")->AddComponent<Spawner>();
  Step();
  // Made during the update: created and enabled at once, but not started in the same frame.
  EXPECT_EQ(g_calls, (Calls{"spawned.create", "spawned.enable"}));
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (Calls{"spawned.start", "spawned.update"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASingleLoad) {
  GameObject* keep = engine.CreateObject("Keep");
  GameObject* gone = engine.CreateObject("Gone");
  Handle<GameObject> hk(keep), hg(gone);
  // Marked before the load, which replaces the current scene and destroys whatever is not marked.
  engine.DontDestroyOnLoad(keep);
  engine.LoadSceneNow(std::make_unique<Scene>("Next"));
  EXPECT_TRUE(hk);
  EXPECT_FALSE(hg);
  EXPECT_EQ(engine.ActiveScene()->Name(), "Next");
  EXPECT_EQ(engine.Find("Keep"), keep);
}

TEST_F(LifecycleTest, FindsByPathNameAndType) {
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B", a);
  GameObject* c = engine.CreateObject("C", b);
  Add(c, "c");
  GameObject* hidden = engine.CreateObject("Hidden", a);
  Add(hidden, "h");
  hidden->SetActive(false);
  EXPECT_EQ(engine.Find("A/B/C"), c);
  EXPECT_EQ(a->Find("B/C"), c);
  // Each ".." climbs one parent: from C to B, then to A.
  EXPECT_EQ(c->Find("../.."), a);
  EXPECT_EQ(a->FindDeep("C"), c);
  EXPECT_EQ(engine.Find("A/Nope"), nullptr);
  // Inactive objects are skipped unless true is passed, so Hidden's Recorder counts only in the
  // next line. FindAll skips it as well.
  EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(engine.FindAll<Recorder>().size(), 1u);
  EXPECT_EQ(c->Path(), "A/B/C");
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  class Thrower : public Component {
   public:
    void OnUpdate() override { throw std::runtime_error("boom"); }
  };
  // Created before the Recorder, so that the exception comes first and "r.update" shows the frame
  // went on past it.
  engine.CreateObject("T")->AddComponent<Thrower>();
  Recorder* r = Add(engine.CreateObject("R"), "r");
  (void)r;
  std::vector<std::string> logged;
  int id = Log::AddHandler([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Exception) logged.push_back(m);
  });
  Step();
  // The handler refers to the local vector, so it must be removed before the test returns.
  Log::RemoveHandler(id);
  EXPECT_EQ(logged, (std::vector<std::string>{"boom"}));
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.update"), g_calls.end());
}

}  // namespace
}  // namespace engine
