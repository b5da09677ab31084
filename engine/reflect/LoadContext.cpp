/*
 * Gives each error message its place in the data, and runs postponed lookups under the place they
 * were postponed from. Readers set File, ObjectPath, FieldName and PrefabRoot as they go; Fail and
 * Defer pick them up, and ResolveDeferred puts them back for each fixup. ResolvePath searches from
 * a prefab root, the target scene or the running engine.
 */
#include "engine/reflect/LoadContext.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace engine {

void LoadContext::Fail(const std::string& message) {
  std::string where = File;
  if (!ObjectPath.empty()) where += (where.empty() ? "" : ": ") + ObjectPath;
  if (!FieldName.empty()) where += " (" + FieldName + ")";
  Errors.push_back(where.empty() ? message : where + ": " + message);
}

void LoadContext::Defer(std::function<void(LoadContext&)> fixup) {
  _deferred.push_back({std::move(fixup), ObjectPath, FieldName, PrefabRoot});
}

void LoadContext::ResolveDeferred() {
  // Moved out first, so a fixup that calls Defer itself does not grow the list being walked.
  auto list = std::move(_deferred);
  _deferred.clear();
  for (auto& f : list) {
    ObjectPath = f.ObjectPath;
    FieldName = f.FieldName;
    PrefabRoot = f.PrefabRoot;
    try {
      f.Fn(*this);
    } catch (const nlohmann::json::exception& e) {
      Fail(std::string("bad data: ") + e.what());
    }
  }
  ObjectPath.clear();
  FieldName.clear();
}

GameObject* LoadContext::ResolvePath(const std::string& path, GameObject* relativeRoot) const {
  if (path == "." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
    GameObject* root = relativeRoot ? relativeRoot : PrefabRoot;
    if (!root) return nullptr;
    return path == "." ? root : root->Find(path);
  }
  if (TargetScene)
    if (GameObject* g = TargetScene->Find(path)) return g;
  // Scene files may point at the persistent canvas of the running app.
  if (Engine::Current()) return Engine::Current()->Find(path);
  return nullptr;
}

}  // namespace engine
