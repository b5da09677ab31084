// SceneReader: builds scenes from scene files (JSON). A scene file is
//   {"scene": "Name", "objects": [OBJECT, ...]}
// and an OBJECT is
//   {"name": "Button", "active": true, "rect": {...}, "components": [{"type": "Button", ...}],
//    "children": [OBJECT, ...]}
// or a placed prefab: {"prefab": "relative/file.prefab.json", "name": ..., "active": ..., "rect":
// ...,
//   "components": [... merged by type ...], "children": [... appended ...],
//   "overrides": {"Child/Path": {"active": ..., "rect": ..., "components": [...]}}}
// A prefab file holds one OBJECT; AssetPaths::ResolvePrefab finds the file a placement names. Field
// references are scene paths ("Canvas/Panel"), or, inside a prefab, paths from the prefab's root
// ("./Label", "."). Bad data is reported with the file and object path; reading goes on where it
// can.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/core/Scene.h"

namespace engine {

struct SceneLoadReport {
  std::unique_ptr<Scene> Built;  // nullptr when the file could not be read at all
  std::vector<std::string> Errors;
};

class SceneReader {
 public:
  // Objects nest at most this deep (a real scene needs a handful of levels).
  static constexpr int MaxObjectDepth = 64;
  // No scene or prefab file is read past this size (real ones stay below 64 KiB).
  static constexpr size_t MaxFileBytes = 4 * 1024 * 1024;

  // Reads and builds a scene from a file; the scene is not live yet. A file read before with
  // package roots (a package scene) is read with the same roots again; a scene file of a
  // package's source folder resolves its assets in that package (SourcePackageRoots).
  // `packageRoots`, when given, as for ReadJson.
  static SceneLoadReport ReadFile(const std::string& path,
                                  const std::vector<std::string>& packageRoots = {});
  // The folder of the media the build generated per package (`<folder>/<Package>/...`), where
  // package scene files read from their source folder also look for their assets, as they find
  // them once packed. Set by `--package-media` and by the tests.
  static void SetSourceMedia(const std::string& folder);
  // For a file under ".../packages/<Package>/": that package's source folder, then its generated
  // media; none for other files.
  static std::vector<std::string> SourcePackageRoots(const std::string& file);
  // `packageRoots`: the folders of the package the scene belongs to (none for built-in scenes),
  // where asset fields and prefabs are looked up first.
  static SceneLoadReport ReadJson(const nlohmann::json& data, const std::string& fileForMessages,
                                  const std::string& baseDir,
                                  const std::vector<std::string>& packageRoots = {});
  // Reads and builds a scene from a file's bytes; prefab paths start at `baseDir`.
  static SceneLoadReport ReadText(const std::string& text, const std::string& fileForMessages,
                                  const std::string& baseDir,
                                  const std::vector<std::string>& packageRoots = {});
  // The package root of a scene source file by the source layout ".../packages/<Package>/...",
  // "" when the file lies in no package folder. Used when checking source files.
  static std::string SourcePackageRoot(const std::string& file);
  // Validates files without running anything; one message per problem. Files inside a package
  // source folder resolve their assets there first, then in `packageMedia`/<Package> (the media
  // the build generated for the package), as they do once packed.
  static std::vector<std::string> Check(const std::vector<std::string>& files,
                                        const std::string& packageMedia = "");
  // Validates one scene or prefab file's bytes, as Check does.
  static std::vector<std::string> CheckText(const std::string& text,
                                            const std::string& fileForMessages,
                                            const std::string& baseDir);
  // A check of a built (not live) scene: appends one message per problem it finds.
  using SceneCheck = std::function<void(const Scene& scene, const std::string& file,
                                        std::vector<std::string>& problems)>;
  // Registers a check for Check (static registration from components' source files is fine).
  static bool AddCheck(SceneCheck check);
  // Reads the rect block into a transform ("Anchor" presets, "Position", "Size", offsets...).
  static void ReadRect(RectTransform& rect, const nlohmann::json& j, class LoadContext& ctx);
};

// Loads a scene file into the running engine at the end of this frame, logging its errors.
void LoadSceneFile(const std::string& path, bool additive = false);
// Loads at once (outside a frame).
Scene* LoadSceneFileNow(const std::string& path, bool additive = false);

}  // namespace engine
