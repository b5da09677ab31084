// LoadContext: what reading a scene or prefab needs while fields are read: the error list, the
// references to resolve once the whole tree exists, and the roots that relative paths start from.
// RemapTable: original -> clone, used when a template is instantiated.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class LoadContext {
 public:
  std::string File;        // for messages
  std::string ObjectPath;  // the object being read, for messages
  std::string FieldName;   // the field being read, for messages
  Scene* TargetScene = nullptr;
  GameObject* PrefabRoot = nullptr;  // "./" paths start here
  // The folders of the content package the scene comes from (none for a built-in scene; a
  // source check adds the package's generated media): asset fields and prefab placements look
  // there first (AssetPaths).
  std::vector<std::string> PackageRoots;
  std::vector<std::string> Errors;

  void Fail(const std::string& message);
  // A reference to resolve after the tree is built.
  void Defer(std::function<void(LoadContext&)> fixup);
  void ResolveDeferred();
  // An object by scene path ("Canvas/Panel") or prefab-relative path ("./Label", ".").
  GameObject* ResolvePath(const std::string& path, GameObject* relativeRoot) const;

 private:
  struct Fixup {
    std::function<void(LoadContext&)> Fn;
    std::string ObjectPath, FieldName;
    GameObject* PrefabRoot;
  };
  std::vector<Fixup> _deferred;
};

class RemapTable {
 public:
  void Add(const Trackable* original, Trackable* clone) { _map[original] = clone; }
  // The clone of `original` when it lies in the cloned subtree, else `original` itself.
  template <typename T>
  T* Map(T* original) const {
    auto it = _map.find(original);
    return it == _map.end() ? original : static_cast<T*>(it->second);
  }

 private:
  std::map<const Trackable*, Trackable*> _map;
};

}  // namespace engine
