// Scene files: building, prefabs with overrides, errors that name file and object, references,
// event bindings, and template instantiation with remapped references.
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <fstream>

#include "engine/reflect/Event.h"
#include "engine/reflect/SceneReader.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Relative prefab names in the scenes below are looked up here. Expected values that no scene text
// sets, such as the font size 40, come from the prefab files in this folder.
const std::string kFixtures = buildpaths::TestDir() + "/engine/reflect/fixtures";

// A component with one field of each kind scene files can set.
class Probe : public Component {
 public:
  int Count = 0;
  float Speed = 0;
  bool Flag = false;
  std::string Name;
  Vec2 Offset;
  // Handles are written in a scene file as object paths such as "Root/Kid" and resolved to the
  // object.
  Handle<GameObject> Target;
  // Also written as an object path, but resolved to the Text component on that object. An object
  // without one is an error.
  Handle<Text> Label;
  std::vector<Handle<GameObject>> Items;
  Event OnFire;
  // Log of the handler calls in the order they came, so tests can check both the arguments and the
  // order of the bindings.
  std::vector<std::string> Heard;
  void Hear(std::string s) { Heard.push_back(s); }
  void HearInt(int i) { Heard.push_back(std::to_string(i)); }
  void Ping() { Heard.push_back("ping"); }
  // Writes "null" for a missing object, so a binding that lost its object shows up in the log and
  // does not crash.
  void HearObject(GameObject* g) { Heard.push_back(g ? g->Name() : "null"); }
};
// The strings are the names that scene files use, and a key outside this list is reported as an
// unknown field. Heard has no entry, so a scene cannot fill it and it holds only what the handlers
// added.
LUMI_COMPONENT(Probe) {
  t.Field("Count", &Probe::Count);
  t.Field("Speed", &Probe::Speed);
  t.Field("Flag", &Probe::Flag);
  t.Field("Name", &Probe::Name);
  t.Field("Offset", &Probe::Offset);
  t.Field("Target", &Probe::Target);
  t.Field("Label", &Probe::Label);
  t.Field("Items", &Probe::Items);
  t.Field("OnFire", &Probe::OnFire);
  t.Handler("Hear", &Probe::Hear);
  t.Handler("HearInt", &Probe::HearInt);
  t.Handler("Ping", &Probe::Ping);
  t.Handler("HearObject", &Probe::HearObject);
}

class SceneReaderTest : public EngineFixture {
 protected:
  // The text is parsed here, before the reader sees it, so a typing mistake in a test's JSON
  // throws and does not appear among the reader's errors.
  SceneLoadReport Read(const std::string& json) {
    return SceneReader::ReadJson(nlohmann::json::parse(json), "test.scene.json", kFixtures);
  }
  // For scenes that should have no errors. An error is reported as a test failure, with the first
  // message, and the load still goes on.
  Scene* Load(const std::string& json) {
    auto r = Read(json);
    EXPECT_TRUE(r.Errors.empty()) << (r.Errors.empty() ? "" : r.Errors[0]);
    // The report gives up the built scene to the engine. The returned pointer is for looking at it
    // and is not owned by the test.
    return engine.LoadSceneNow(std::move(r.Built));
  }
};

TEST_F(SceneReaderTest, FieldsReferencesAndDefaults) {
  // Root refers to Root/Kid before Kid appears in the text, so references can be resolved only
  // once all objects exist. Kid is also inactive, which must not keep it from being found.
  Scene* s = Load(R"({"objects": [
    {"name": "Root", "rect": {"Anchor": "stretch", "OffsetMin": [10, 20], "OffsetMax": [-10, -20]},
     "components": [{"type": "Probe", "Count": 3, "Speed": 1.5, "Flag": true, "Name": "名字",
                     "Offset": [4, 5], "Target": "Root/Kid", "Label": "Root/Kid",
                     "Items": ["Root", "Root/Kid"]}],
     "children": [{"name": "Kid", "active": false, "components": [{"type": "Text", "Text": "孩子"}]}]},
    {"name": "Plain", "components": [{"type": "Probe"}]}
  ]})");
  GameObject* root = s->Find("Root");
  auto* p = root->GetComponent<Probe>();
  EXPECT_EQ(p->Count, 3);
  EXPECT_FLOAT_EQ(p->Speed, 1.5f);
  EXPECT_TRUE(p->Flag);
  EXPECT_EQ(p->Name, "名字");
  EXPECT_EQ(p->Offset, (Vec2{4, 5}));
  EXPECT_EQ(p->Target.Get(), s->Find("Root/Kid"));
  // Stops the test here when the reference is empty, since the next line reads through it.
  ASSERT_TRUE(p->Label);
  EXPECT_EQ(p->Label->Value, "孩子");
  ASSERT_EQ(p->Items.size(), 2u);
  EXPECT_EQ(p->Items[1].Get(), s->Find("Root/Kid"));
  EXPECT_FALSE(s->Find("Root/Kid")->ActiveSelf());
  // The "stretch" preset puts the upper anchor at (1, 1). The offsets are then measured from the
  // anchors and must read back as they were written.
  EXPECT_EQ(root->Rect.AnchorMax, (Vec2{1, 1}));
  EXPECT_EQ(root->Rect.OffsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(root->Rect.OffsetMax(), (Vec2{-10, -20}));
  auto* plain = s->Find("Plain")->GetComponent<Probe>();
  EXPECT_EQ(plain->Count, 0) << "omitted fields keep their defaults";
  EXPECT_FALSE(plain->Target);
}

TEST_F(SceneReaderTest, BadDataIsReportedWithFileAndObjectAndLoadingGoesOn) {
  struct Case {
    const char* json;
    const char* expected;  // a part of the one error expected
  };
  // Each text has exactly one fault, among them an unknown name, a wrong value type, a path that
  // leads nowhere, a wrong handler argument and a prefab that cannot be used. Put a new case in
  // with a single fault too, or the count below fails.
  std::vector<Case> cases = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "test.scene.json: A: unknown component type \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "Cont": 1}]}]})",
       "unknown field \"Cont\" of Probe"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "Count": "three"}]}]})",
       "A (Probe.Count): expected a whole number"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "Target": "A/Missing"}]}]}]})",
       "A/B (Probe.Target): no object at \"A/Missing\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "Label": "A"}]}]})",
       "has no such component"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "OnFire": [{"target": "A", "handler": "Pong"}]}]}]})",
       "no handler \"Pong\" on \"A\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "OnFire": [{"target": "A", "handler": "HearInt", "arg": "x"}]}]}]})",
       "must be int"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "OnFire": [{"target": "A", "handler": "Ping", "arg": 1}]}]}]})",
       "takes no argument"},
      {R"({"objects": [{"name": "A", "prefab": "loop_a.prefab.json"}]})", "prefab cycle"},
      {R"({"objects": [{"name": "A", "prefab": "missing.prefab.json"}]})", "is neither beside"},
      {R"({"objects": [{"name": "A", "prefab": "label.json"}]})", "named *.prefab.json"},
      {R"({"objects": [{"name": "A", "rect": {"Anchr": "top"}}]})", "unknown rect key \"Anchr\""},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key \"colour\""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto r = Read(c.json);
    // Exactly one: a fault must neither go unreported nor bring further errors after it.
    ASSERT_EQ(r.Errors.size(), 1u) << (r.Errors.empty() ? "" : r.Errors[0]);
    EXPECT_NE(r.Errors[0].find(c.expected), std::string::npos) << r.Errors[0];
    EXPECT_TRUE(r.Built) << "the rest of the scene is still built";
  }
}

TEST_F(SceneReaderTest, PrefabPlacementMergesOverridesAndResolvesItsRelativePaths) {
  // The first placement changes nearly everything a placement can change, the second places the
  // same prefab bare, and the third has a reference inside the prefab. Comparing the first two
  // shows that changes stay with their own placement.
  Scene* s = Load(R"({"objects": [
    {"name": "Canvas", "children": [
      {"prefab": "label.prefab.json", "name": "Greeting", "rect": {"Position": [5, 6]},
       "components": [{"type": "Text", "Text": "你好"}],
       "overrides": {"Hint": {"active": false}},
       "children": [{"name": "Extra"}]},
      {"prefab": "label.prefab.json"},
      {"prefab": "tapper.prefab.json"}
    ]}
  ]})");
  GameObject* g = s->Find("Canvas/Greeting");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetComponent<Text>()->Value, "你好");
  EXPECT_EQ(g->GetComponent<Text>()->FontSize, 40) << "fields the placement does not set stay";
  EXPECT_EQ(g->GetComponents<Text>().size(), 1u) << "same type merges, it does not add";
  // The size comes from the prefab. The placement's rect sets only Position, and the two are
  // merged key by key.
  EXPECT_EQ(g->Rect.SizeDelta, (Vec2{300, 80}));
  EXPECT_EQ(g->Rect.AnchoredPosition, (Vec2{5, 6}));
  EXPECT_FALSE(s->Find("Canvas/Greeting/Hint")->ActiveSelf());
  EXPECT_NE(s->Find("Canvas/Greeting/Extra"), nullptr);
  // A placement without a name takes the one from its prefab, so this object is found as Label.
  EXPECT_EQ(s->Find("Canvas/Label")->GetComponent<Text>()->Value, "默认");
  EXPECT_TRUE(s->Find("Canvas/Label/Hint")->ActiveSelf()) << "overrides touch only their placement";
  auto* p = s->Find("Canvas/Tapper")->GetComponent<Probe>();
  // The prefab's path to Face has to lead to the Face of this placement, below Canvas/Tapper,
  // although the prefab is written without knowing where it will stand.
  EXPECT_EQ(p->Target.Get(), s->Find("Canvas/Tapper/Face"));
}

TEST_F(SceneReaderTest, EventBindingsWithConstantAndDynamicArguments) {
  // A binding with "arg" passes that constant, and one without it passes the value given to
  // Invoke, if its handler takes one. "Probe.HearInt" names the component type as well as the
  // handler. C has no components, so SetActive is answered by the object itself.
  Scene* s = Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "OnFire": [
      {"target": "B", "handler": "Hear", "arg": "固定"},
      {"target": "B", "handler": "Probe.HearInt", "arg": 7},
      {"target": "B", "handler": "Ping"},
      {"target": "B", "handler": "Hear"},
      {"target": "B", "handler": "HearObject", "arg": "A"},
      {"target": "C", "handler": "SetActive", "arg": false}
    ]}]},
    {"name": "B", "components": [{"type": "Probe"}]},
    {"name": "C"}
  ]})");
  auto* a = s->Find("A")->GetComponent<Probe>();
  auto* b = s->Find("B")->GetComponent<Probe>();
  a->OnFire.Invoke(Value(std::string("动态")));
  // The log follows the order of the bindings. The fourth entry is the value from Invoke, and the
  // last is the name of the object that the constant "A" was resolved to.
  EXPECT_EQ(b->Heard, (std::vector<std::string>{"固定", "7", "ping", "动态", "A"}));
  EXPECT_FALSE(s->Find("C")->ActiveSelf());
}

TEST_F(SceneReaderTest, InstantiateClonesTheSubtreeAndRemapsReferencesInsideIt) {
  // Holds both kinds of reference: Outside lies beyond the template, while Face and Template
  // itself lie within the part that is cloned.
  Scene* s = Load(R"({"objects": [
    {"name": "Outside"},
    {"name": "Template", "active": false, "components": [
      {"type": "Probe", "Count": 5, "Target": "Template/Face", "Items": ["Outside", "Template"],
       "OnFire": [{"target": "Template/Face", "handler": "Ping"}]}],
     "children": [{"name": "Face", "components": [{"type": "Probe"}]}]}
  ]})");
  GameObject* tpl = s->Find("Template");
  GameObject* clone = engine.Instantiate(tpl);
  ASSERT_NE(clone, nullptr);
  clone->SetActive(true);
  auto* p = clone->GetComponent<Probe>();
  EXPECT_EQ(p->Count, 5);
  EXPECT_EQ(p->Target.Get(), clone->Find("Face")) << "inside the subtree: the clone's own child";
  EXPECT_EQ(p->Items[0].Get(), s->Find("Outside")) << "outside the subtree: kept";
  EXPECT_EQ(p->Items[1].Get(), clone);
  // Event targets are remapped like fields: the clone's Face hears the call and the template's
  // Face hears nothing.
  p->OnFire.Invoke();
  EXPECT_EQ(clone->Find("Face")->GetComponent<Probe>()->Heard.size(), 1u);
  EXPECT_TRUE(tpl->Find("Face")->GetComponent<Probe>()->Heard.empty());
}

TEST_F(SceneReaderTest, CheckReadsPrefabFilesAndReportsBrokenJson) {
  // Prefab files can be checked by themselves, without a scene that places them.
  auto ok =
      SceneReader::Check({kFixtures + "/label.prefab.json", kFixtures + "/tapper.prefab.json"});
  EXPECT_TRUE(ok.empty());
  // The file is good JSON, but its prefabs lead back to themselves. Following them has to end in
  // an error and not go on without end.
  auto broken = SceneReader::Check({kFixtures + "/loop_a.prefab.json"});
  ASSERT_FALSE(broken.empty());
  EXPECT_NE(broken[0].find("prefab cycle"), std::string::npos);
}

TEST_F(SceneReaderTest, RegisteredChecksSeeEveryBuiltSceneWithItsResolvedReferences) {
  // A check of this test: a Probe whose Target is its own object.
  static bool added = SceneReader::AddCheck(
      [](const Scene& scene, const std::string& file, std::vector<std::string>& problems) {
        for (GameObject* root : scene.Roots())
          for (Probe* p : root->GetComponentsInChildren<Probe>(true))
            if (p->Target.Get() == p->Owner())
              problems.push_back(file + ": " + p->Owner()->Path() + " targets itself");
      });
  ASSERT_TRUE(added);
  std::string file = ::testing::TempDir() + "/self_target.scene.json";
  std::ofstream(file) << R"({"scene": "S", "objects": [{"name": "Root", "children": [
      {"name": "A", "active": false, "components": [{"type": "Probe", "Target": "Root/A"}]},
      {"name": "B", "components": [{"type": "Probe", "Target": "Root/A"}]}]}]})";
  auto problems = SceneReader::Check({file});
  // Both probes point at Root/A, but only A's own is a self reference, so B must add no problem.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Root/A targets itself"), std::string::npos) << problems[0];
}

TEST_F(SceneReaderTest, AFileReadAsAPackageSceneKeepsItsPackageWhenReadAgain) {
  // A package with its own picture, and its scene naming it relative to the package.
  namespace fs = std::filesystem;
  fs::path root = fs::path(::testing::TempDir()) / "reload_pkg";
  fs::create_directories(root / "Pics");
  // The folder has a fixed name and stays after the test, so a copy from an earlier run may be in
  // the way and is overwritten.
  fs::copy_file(buildpaths::SourceDir() + "/content/resources/ui/circle.png",
                root / "Pics/own.png", fs::copy_options::overwrite_existing);
  std::string file = (root / "Game.scene.json").string();
  std::ofstream(file) << R"({"scene": "Game", "objects": [
      {"name": "Canvas", "children": [{"name": "Pic", "components": [
        {"type": "Image", "Sprite": "Pics/own.png"}]}]}]})";
  Json data = Json::parse(std::ifstream(file));
  // This read tells the reader both the base folder and the package root, which is how
  // "Pics/own.png" is found.
  auto first = SceneReader::ReadJson(data, file, root.string(), {root.string()});
  ASSERT_TRUE(first.Errors.empty()) << first.Errors.front();
  // The scene reloading itself reads the file again: the picture still resolves.
  auto again = SceneReader::ReadFile(file);
  EXPECT_TRUE(again.Errors.empty()) << again.Errors.front();
  ASSERT_NE(again.Built, nullptr);
}

}  // namespace
}  // namespace engine
