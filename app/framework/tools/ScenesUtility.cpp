/*
 * Finds scene files by name or from the active scene and queues their loading on the engine. The
 * public load methods first resolve a path, which is empty after a logged error, and hand a found
 * one to Queue. The Async forms also pass a signal, which gets set on failure too, so a waiting
 * coroutine always continues.
 */
#include "app/framework/tools/ScenesUtility.h"

#include <filesystem>

#include "app/framework/tools/StringUtility.h"
#include "engine/assets/SceneLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/SceneReader.h"

namespace {
constexpr const char* SCENE_EXTENSION = ".scene.json";

// Drops the double extension whole: "a/Main.scene.json" gives "Main", where a cut at the last dot
// would leave "Main.scene".
std::string FileNameWithoutExtension(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  size_t ext = std::string(SCENE_EXTENSION).size();
  if (name.size() > ext && name.compare(name.size() - ext, ext, SCENE_EXTENSION) == 0)
    return name.substr(0, name.size() - ext);
  // A leading dot is part of the name, so ".hidden" stays whole instead of becoming empty.
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Queues the load of a scene file; `done` is set once the load has run, whatever its outcome.
void Queue(const std::string& path, bool additive, engine::Signal done) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) {
    engine::Log::Error("ScenesUtility: no engine to load " + path);
    // With no engine the loader below never runs, so the signal has to be set here or the waiter
    // would hang.
    if (done) done->Done = true;
    return;
  }
  // The loader runs after this call has returned, so it captures the path and the signal by value.
  e->LoadScene(
      [path, done]() -> std::unique_ptr<engine::Scene> {
        auto r = engine::SceneReader::ReadFile(path);
        for (auto& err : r.Errors) engine::Log::Error(err);
        // Set even when reading gave errors. The scene has not yet been handed back to the engine
        // at this point.
        if (done) done->Done = true;
        return std::move(r.Built);
      },
      additive ? engine::LoadMode::Additive : engine::LoadMode::Single);
}

// The file of a scene by name; logs when there is none.
std::string PathOf(const std::string& sceneName) {
  auto path = engine::SceneLibrary::Find(sceneName);
  if (!path) {
    engine::Log::Error("ScenesUtility: no scene named " + sceneName + " is built into the app");
    return "";
  }
  return *path;
}

std::string ActiveSource() {
  engine::Engine* e = engine::Engine::Current();
  engine::Scene* s = e ? e->ActiveScene() : nullptr;
  if (!s || s->Source().empty()) {
    engine::Log::Error("ScenesUtility: the active scene was not loaded from a file");
    return "";
  }
  return s->Source();
}
}  // namespace

std::string UtilityTool::ScenesUtility::GetActiveScene() {
  engine::Engine* e = engine::Engine::Current();
  engine::Scene* s = e ? e->ActiveScene() : nullptr;
  return s ? s->Name() : "";
}

bool UtilityTool::ScenesUtility::IsGetFileNameWithoutExtension(const std::string& scene) {
  const auto& all = engine::SceneLibrary::All();
  // The index in the log counts from 0, and the search stops at the first match.
  for (size_t i = 0; i < all.size(); ++i) {
    if (FileNameWithoutExtension(all[i].Path) != scene) continue;
    engine::Log::Info(
        StringUtility::Format("场景名字：{0}\n第{1}个\n路径位置：{2}", scene, i, all[i].Path));
    return true;
  }
  return false;
}

void UtilityTool::ScenesUtility::LoadScene(const std::string& sceneName, bool isAdditive) {
  std::string path = PathOf(sceneName);
  if (!path.empty()) Queue(path, isAdditive, nullptr);
}

engine::Signal UtilityTool::ScenesUtility::LoadSceneAsync(const std::string& sceneName,
                                                          bool isAdditive) {
  engine::Signal done = engine::MakeSignal();
  std::string path = PathOf(sceneName);
  // An unknown name returns a signal that is already set, so awaiting it ends without a load.
  if (path.empty())
    done->Done = true;
  else
    Queue(path, isAdditive, done);
  return done;
}

void UtilityTool::ScenesUtility::LoadLocalScene(bool isAdditive) {
  std::string path = ActiveSource();
  if (!path.empty()) Queue(path, isAdditive, nullptr);
}

engine::Signal UtilityTool::ScenesUtility::LoadLocalSceneAsync(bool isAdditive) {
  engine::Signal done = engine::MakeSignal();
  std::string path = ActiveSource();
  if (path.empty())
    done->Done = true;
  else
    Queue(path, isAdditive, done);
  return done;
}
