/*
 * Drives systems, scenes, objects and components through one frame at a time. Activation calls
 * from GameObject run OnCreate and OnEnable at once and put the component on the start queue;
 * RunStartQueue calls OnStart and moves it to the update list that RunUpdates walks. Destroy marks
 * things dead right away but leaves the hooks and the freeing to RunDestroyQueue late in the
 * frame. Queued scene loads run after that. Component hooks go through Guard, so one that throws
 * does not stop the rest.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<std::pair<std::type_index, Engine::SystemFactory>>& Factories() {
  static std::vector<std::pair<std::type_index, Engine::SystemFactory>> f;
  return f;
}
}  // namespace

void Engine::RegisterSystem(std::type_index type, SystemFactory factory) {
  Factories().emplace_back(type, std::move(factory));
}

Engine::Engine(std::unique_ptr<Clock> clock, EngineOptions options)
    : _clock(std::move(clock)), _options(std::move(options)) {
  if (_current) Log::Error("Engine: a second engine was created while one runs");
  _current = this;
  Time::Reset();
  Input::Clear();
  _lastClock = _clock->Now();
  _persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  _persistent->_live = true;
  // Objects made before any scene file is loaded go into an empty first scene.
  auto first = std::make_unique<Scene>("Untitled");
  first->_live = true;
  _scenes.push_back(std::move(first));
  for (auto& [type, factory] : Factories())
    if (auto sys = factory(*this)) AddSystem(type, std::move(sys));
}

Engine::~Engine() {
  // Objects go first (their destroy hooks may still use systems), then systems.
  for (auto& s : _scenes)
    for (GameObject* r : s->Roots()) Destroy(r);
  for (GameObject* r : _persistent->Roots()) Destroy(r);
  RunDestroyQueue();
  _scenes.clear();
  _persistent.reset();
  // Moved out first: a system that ends components while it goes must not find itself listed.
  auto systems = std::move(_systems);
  _systems.clear();
  _systemsByType.clear();
  systems.clear();
  _current = nullptr;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<System> system) {
  _systemsByType[type] = system.get();
  _systems.push_back(std::move(system));
  // Stable, so equal orders keep the order they were added in: with orders 0 and 10 listed, a new
  // 0 lands between them.
  std::stable_sort(_systems.begin(), _systems.end(),
                   [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

void Engine::Guard(const char* hook, Component* component, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    std::string where = component && component->Owner() ? component->Owner()->Path() : "";
    Log::Exception(std::string(e.what()), std::string(hook) + " of " + component->TypeName() +
                                              (where.empty() ? "" : " on " + where));
  } catch (...) {
    Log::Exception(std::string("unknown exception in ") + hook);
  }
}

void Engine::RunStage(Stage stage) {
  for (size_t i = 0; i < _systems.size(); ++i) {
    try {
      _systems[i]->OnFrame(stage);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "engine system");
    }
  }
}

void Engine::Frame() {
  double now = _clock->Now();
  Time::BeginFrame(now - _lastClock);
  _lastClock = now;
  RunStage(Stage::Poll);
  Input::BeginFrame();
  RunStage(Stage::Input);
  RunStage(Stage::Network);
  RunStage(Stage::Sequences);
  RunStage(Stage::Start);
  // Before the updates, so a component enabled earlier in the frame gets OnStart and its first
  // OnUpdate in this same frame.
  RunStartQueue();
  RunStage(Stage::Update);
  RunUpdates();
  RunStage(Stage::Tweens);
  RunStage(Stage::Layout);
  RunStage(Stage::Render);
  RunDestroyQueue();
  RunPendingLoads();
  RunStage(Stage::Destroy);
}

void Engine::RunStartQueue() {
  std::vector<Handle<Component>> queue;
  // The swap leaves a fresh queue: components enabled by an OnStart hook wait there for the next
  // frame.
  queue.swap(_startQueue);
  for (auto& h : queue) {
    Component* c = h.Get();
    // Enabling, disabling and enabling again before the start queues a component twice; _started
    // makes the second entry do nothing. An inactive one is dropped here, and Enable queues it
    // again later.
    if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
    // Set before the hook, so that if OnStart turns the component off and on, Enable puts it on
    // the update list and not back on the start queue.
    c->_started = true;
    Guard("OnStart", c, [c] { c->OnStart(); });
    if (c->IsActiveAndEnabled() && !c->_inUpdateList) {
      c->_inUpdateList = true;
      _updateList.emplace_back(c);
    }
  }
}

void Engine::RunUpdates() {
  // The count is taken once, so entries appended by an OnUpdate hook first run next frame. Removal
  // waits until the loop is over because it would shift the indexes.
  size_t n = _updateList.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _updateList[i].Get();
    if (c && c->_started && c->IsActiveAndEnabled()) Guard("OnUpdate", c, [c] { c->OnUpdate(); });
  }
  auto keep = std::remove_if(_updateList.begin(), _updateList.end(), [](Handle<Component>& h) {
    Component* c = h.Get();
    if (c && c->IsActiveAndEnabled()) return false;
    if (c) c->_inUpdateList = false;
    return true;
  });
  _updateList.erase(keep, _updateList.end());
}

void Engine::Create(Component* c) {
  if (c->_created) return;
  // Set before the hook, so a hook that sets off another activation cannot run OnCreate twice.
  // DestroyHooks reads it to decide whether OnDestroy is due.
  c->_created = true;
  Guard("OnCreate", c, [c] { c->OnCreate(); });
}

void Engine::Enable(Component* c) {
  // _enabledCalled pairs the hooks: OnEnable does not run again until Disable has cleared it, and
  // OnDisable runs only after an OnEnable.
  if (c->_enabledCalled || !c->IsActiveAndEnabled()) return;
  c->_enabledCalled = true;
  Guard("OnEnable", c, [c] { c->OnEnable(); });
  if (!c->_started) {
    _startQueue.emplace_back(c);
  } else if (!c->_inUpdateList) {
    c->_inUpdateList = true;
    _updateList.emplace_back(c);
  }
}

void Engine::Disable(Component* c) {
  if (!c->_enabledCalled) return;
  c->_enabledCalled = false;
  Guard("OnDisable", c, [c] { c->OnDisable(); });
}

namespace {
// The object whose state changed, and below it the objects whose own flag is on (the others
// stay inactive whatever their parent does).
void SetHierarchyFlags(GameObject* g, std::vector<GameObject*>& changed, bool isRoot = true) {
  // The root's own flag is not tested, since SetActive(false) has already cleared it when
  // OnDeactivated gets here.
  if (!g->IsAlive() || (!isRoot && !g->ActiveSelf())) return;
  changed.push_back(g);
  for (GameObject* c : g->Children()) SetHierarchyFlags(c, changed, false);
}
}  // namespace

void Engine::OnActivated(GameObject* object) {
  std::vector<GameObject*> changed;
  SetHierarchyFlags(object, changed);
  // The whole subtree is flagged before the first hook, so a parent's OnCreate already sees its
  // children as active.
  for (GameObject* g : changed) g->_activeInHierarchy = true;
  for (GameObject* g : changed) {
    std::vector<Component*> comps;
    // A copy, because a hook may add components and make the vector reallocate; an added one gets
    // its hooks through OnComponentAdded.
    for (auto& c : g->_components) comps.push_back(c.get());
    for (Component* c : comps) {
      if (!g->_activeInHierarchy) break;  // a hook deactivated it again
      if (!c->IsAlive()) continue;
      Create(c);
      if (c->_enabled) Enable(c);
    }
  }
}

void Engine::OnDeactivated(GameObject* object) {
  std::vector<GameObject*> changed;
  SetHierarchyFlags(object, changed);
  for (GameObject* g : changed) g->_activeInHierarchy = false;
  for (GameObject* g : changed) {
    for (auto& c : g->_components) {
      Disable(c.get());
      OnComponentHalted(*c, false);
    }
  }
}

void Engine::OnComponentHalted(const Component& component, bool destroyed) {
  for (auto& s : _systems) s->OnComponentHalted(component, destroyed);
}

void Engine::OnComponentAdded(Component* c) {
  Create(c);
  if (c->_enabled) Enable(c);
}

void Engine::OnComponentEnabled(Component* c, bool enabled) {
  if (enabled) {
    Create(c);
    Enable(c);
  } else {
    Disable(c);
  }
}

void Engine::MarkDestroyed(GameObject* g) {
  g->MarkDead();
  for (auto& c : g->_components) {
    c->MarkDead();
    OnComponentHalted(*c, true);
  }
  for (auto& ch : g->_children) MarkDestroyed(ch.get());
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->_destroyQueued) return;
  object->_destroyQueued = true;
  Engine* e = _current;
  if (!e) return;
  e->MarkDestroyed(object);
  e->_destroyObjects.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->_destroyQueued) return;
  component->_destroyQueued = true;
  component->MarkDead();
  if (_current) {
    _current->OnComponentHalted(*component, true);
    _current->_destroyComponents.push_back(component);
  }
}

// Ends a subtree from the top down: per component OnDisable, then OnDestroy if OnCreate ran, so
// one on an object that was never active gets neither. Frees nothing.
void Engine::DestroyHooks(GameObject* g) {
  for (auto& c : g->_components) {
    Component* raw = c.get();
    Disable(raw);
    if (raw->_created) Guard("OnDestroy", raw, [raw] { raw->OnDestroy(); });
    raw->_created = false;
  }
  for (auto& ch : g->_children) DestroyHooks(ch.get());
  g->_activeInHierarchy = false;
}

void Engine::RunDestroyQueue() {
  // Hooks run below may queue more destruction; the swaps keep it apart from this round and the
  // loop takes it in the next.
  while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
    std::vector<GameObject*> objects;
    objects.swap(_destroyObjects);
    std::vector<Component*> components;
    components.swap(_destroyComponents);
    std::set<GameObject*> queued(objects.begin(), objects.end());
    auto underQueued = [&](const GameObject* g) {
      for (const GameObject* p = g; p; p = p->Parent())
        if (queued.count(const_cast<GameObject*>(p))) return true;
      return false;
    };
    // Components of objects that go anyway are handled with their object.
    for (Component* c : components) {
      GameObject* owner = c->_owner;
      if (underQueued(owner)) continue;
      Disable(c);
      if (c->_created) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
      auto& list = owner->_components;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                 list.end());
    }
    std::vector<GameObject*> tops;
    // If Panel and its child Button are both queued, Panel alone is a top. Button goes with it,
    // and detaching it afterwards would touch freed memory.
    for (GameObject* g : objects)
      if (!g->Parent() || !underQueued(g->Parent())) tops.push_back(g);
    for (GameObject* g : tops) DestroyHooks(g);
    // A second loop, so that hooks of one tree can still reach objects of another before the first
    // is freed.
    for (GameObject* g : tops) {
      std::unique_ptr<GameObject> doomed = g->DetachSelf();
    }
  }
  // Scenes emptied by a load go with their last object.
  _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(),
                               [](auto& s) { return s->_roots.empty() && !s->IsAlive(); }),
                _scenes.end());
}

void Engine::LoadScene(SceneBuilder builder, LoadMode mode) {
  _pendingLoads.emplace_back(std::move(builder), mode);
}

void Engine::RunPendingLoads() {
  while (!_pendingLoads.empty()) {
    // Taken off the queue before it is built, since the builder may itself call LoadScene; that
    // load runs in this same loop.
    auto [builder, mode] = std::move(_pendingLoads.front());
    _pendingLoads.erase(_pendingLoads.begin());
    std::unique_ptr<Scene> scene;
    try {
      scene = builder();
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "scene load");
    }
    // Building comes before unloading, so a failed build costs nothing that is loaded.
    if (!scene) {
      Log::Error("LoadScene: the scene could not be built; the current scenes stay");
      continue;
    }
    LoadSceneNow(std::move(scene), mode);
  }
}

Scene* Engine::LoadSceneNow(std::unique_ptr<Scene> scene, LoadMode mode) {
  if (mode == LoadMode::Single) {
    for (auto& s : _scenes) {
      // Dead scenes are passed over by ActiveScene, so a root object created by an OnDestroy hook
      // during this unload goes to the persistent scene.
      s->MarkDead();
      for (GameObject* r : s->Roots()) Destroy(r);
    }
    RunDestroyQueue();
    _scenes.erase(
        std::remove_if(_scenes.begin(), _scenes.end(), [](auto& s) { return !s->IsAlive(); }),
        _scenes.end());
  }
  Scene* raw = scene.get();
  _scenes.insert(_scenes.begin(), std::move(scene));
  MakeLive(raw);
  for (auto& sys : _systems) sys->OnSceneLoaded(*raw);
  return raw;
}

void Engine::MakeLive(Scene* scene) {
  scene->_live = true;
  // OnActivated does not test the root's own flag, so it is tested here.
  for (GameObject* r : scene->Roots())
    if (r->ActiveSelf()) OnActivated(r);
}

Scene* Engine::ActiveScene() const {
  for (auto& s : _scenes)
    if (s->IsAlive()) return s.get();
  return _persistent.get();
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : _scenes)
    if (s->IsAlive()) out.push_back(s.get());
  out.push_back(_persistent.get());
  return out;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  // Given Canvas/Panel/Button, the whole Canvas tree moves, because a scene holds its roots and
  // the rest hangs below them.
  GameObject* root = object;
  while (root->Parent()) root = root->Parent();
  if (root->GetScene() == _persistent.get()) return;
  std::unique_ptr<GameObject> owned = root->DetachSelf();
  _persistent->AddRoot(std::move(owned));
}

GameObject* Engine::Find(const std::string& path) const {
  for (Scene* s : LoadedScenes())
    if (GameObject* g = s->Find(path)) return g;
  return nullptr;
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(name);
  GameObject* raw = obj.get();
  // AdoptChild activates the object itself when the parent is active; for a root that is done
  // here, once it is in the scene.
  if (parent) {
    parent->AdoptChild(std::move(obj));
  } else {
    Scene* s = ActiveScene();
    s->AddRoot(std::move(obj));
    if (s->IsLive()) OnActivated(raw);
  }
  return raw;
}

}  // namespace engine
