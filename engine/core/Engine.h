// Engine: the one frame loop. Each Frame() runs, in order: Poll, Input, Network, Sequences, Start,
// Update, Tweens, Layout, Render, Destroy (and pending scene loads). Modules plug into the stages
// as Systems (the sequences of engine/task are one); the core itself runs Start, Update and
// Destroy. One engine per process.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// Poll: backends read the window and devices; then the engine hands the input to this frame.
enum class Stage {
  Poll,
  Input,
  Network,
  Sequences,
  Start,
  Update,
  Tweens,
  Layout,
  Render,
  Destroy
};

class Component;
class Engine;

// A module's part of the frame loop (the interface's event system, the HTTP pump, the renderer).
class System {
 public:
  virtual ~System() = default;
  virtual void OnFrame(Stage stage) = 0;
  // Called after a scene was loaded and its creation hooks ran.
  virtual void OnSceneLoaded(Scene&) {}
  // Lower runs first within a stage.
  virtual int Order() const { return 0; }
  // What the system runs for `component` ends: its object went inactive, or it is being
  // destroyed (`destroyed`; its memory may be released right after).
  virtual void OnComponentHalted(const Component& /*component*/, bool /*destroyed*/) {}
};

enum class LoadMode { Single, Additive };

struct EngineOptions {
  bool Headless = true;
  std::string DataDir;  // persistent data folder ("" = the XDG default)
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock, EngineOptions options = {});
  ~Engine();
  static Engine* Current() { return _current; }

  Clock& GetClock() { return *_clock; }
  const EngineOptions& Options() const { return _options; }

  // Runs one frame with the time the clock moved since the last one.
  void Frame();
  bool QuitRequested() const { return _quit; }
  void RequestQuit() { _quit = true; }

  // Systems: created from the registered factories when the engine starts.
  using SystemFactory = std::function<std::unique_ptr<System>(Engine&)>;
  static void RegisterSystem(std::type_index type, SystemFactory factory);
  template <typename T>
  T* Get() const {
    auto it = _systemsByType.find(std::type_index(typeid(T)));
    return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
  }
  void AddSystem(std::type_index type, std::unique_ptr<System> system);

  // Scenes.
  using SceneBuilder = std::function<std::unique_ptr<Scene>()>;
  // Queues a load that runs at the end of this frame (Single: every other scene but the
  // persistent one is unloaded first). The new scene's creation hooks all run before any of its
  // first-frame hooks.
  void LoadScene(SceneBuilder builder, LoadMode mode = LoadMode::Single);
  // Loads at once (outside a frame: from tests, the driver and start-up).
  Scene* LoadSceneNow(std::unique_ptr<Scene> scene, LoadMode mode = LoadMode::Single);
  bool IsLoadPending() const { return !_pendingLoads.empty(); }
  Scene* ActiveScene() const;
  std::vector<Scene*> LoadedScenes() const;  // the persistent scene last
  Scene& PersistentScene() { return *_persistent; }
  // Moves a root object into the persistent scene, which survives every load.
  void DontDestroyOnLoad(GameObject* root);
  // A live object by path, searched in every loaded scene (persistent last).
  GameObject* Find(const std::string& path) const;
  // Every live component of type T in loaded scenes (inactive ones when asked).
  template <typename T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : LoadedScenes())
      for (GameObject* r : s->Roots())
        for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }

  // Objects.
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Clones `original`'s subtree under `parent` (nullptr: root of the active scene); handles
  // inside the subtree are remapped to the clone.
  GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

  // Hooks into activation (called by GameObject).
  void OnActivated(GameObject* object);
  void OnDeactivated(GameObject* object);
  void OnComponentAdded(Component* component);
  void OnComponentEnabled(Component* component, bool enabled);
  // Tells every system that `component` stops (see System::OnComponentHalted).
  void OnComponentHalted(const Component& component, bool destroyed);

  // Runs one hook under the engine's exception guard.
  static void Guard(const char* hook, Component* component, const std::function<void()>& fn);

 private:
  void RunStage(Stage stage);
  void RunStartQueue();
  void RunUpdates();
  void RunDestroyQueue();
  void RunPendingLoads();
  void MakeLive(Scene* scene);
  void Create(Component* component);
  void Enable(Component* component);
  void Disable(Component* component);
  void MarkDestroyed(GameObject* object);
  void DestroyHooks(GameObject* object);

  static inline Engine* _current = nullptr;
  std::unique_ptr<Clock> _clock;
  EngineOptions _options;
  double _lastClock = 0;
  bool _quit = false;
  std::vector<std::unique_ptr<System>> _systems;
  std::map<std::type_index, System*> _systemsByType;
  std::vector<std::unique_ptr<Scene>> _scenes;  // loaded scenes, active one first
  std::unique_ptr<Scene> _persistent;
  std::vector<std::pair<SceneBuilder, LoadMode>> _pendingLoads;
  std::vector<Handle<Component>> _startQueue;
  std::vector<Handle<Component>> _updateList;
  std::vector<GameObject*> _destroyObjects;
  std::vector<Component*> _destroyComponents;
};

}  // namespace engine
