// PackageStorage: where one package's manifests and files lie on this device, and the disk work on
// them. Every method but the path getters touches the disk and runs off the frame loop.
//
// Cache layout (under the cache root, the content-package folder of the persistent data folder):
//   @app-version              the app version that wrote the cache; another one clears it all
//   <package>/manifests/<version>.json
//   <package>/files/<version>/<name>     complete, verified files only
//   <package>/staging/<version>/<name>   downloads waiting for their size and hash check
//   @session/<package>/...               the same for the web mode, emptied at each set-up
// In the offline mode the files are read from the built-in tree (<builtin>/<version>/<name>) and
// only the manifest is copied into the cache.
#pragma once
#include <string>
#include <vector>

#include "engine/assets/PackageInit.h"
#include "engine/assets/PackageManifest.h"
#include "engine/core/Result.h"

namespace engine {

class PackageStorage {
 public:
  PackageStorage() = default;
  PackageStorage(std::string package, PlayMode mode, std::string cacheRoot,
                 std::string builtinRoot);

  const std::string& Package() const { return _package; }
  PlayMode Mode() const { return _mode; }
  std::string FilesDir(const std::string& version) const;
  std::string FilePath(const std::string& version, const std::string& name) const;
  std::string StagingPath(const std::string& version, const std::string& name) const;
  std::string ManifestPath(const std::string& version) const;

  Result<PackageManifest> ReadCachedManifest(const std::string& version) const;
  Result<void> WriteCachedManifest(const std::string& version, const std::string& text) const;
  // The files of `manifest` that are not here yet. In the host mode a file that an earlier cached
  // version holds with the same size and digest is linked (or copied) in instead of downloaded.
  std::vector<ManifestFile> FindMissing(const PackageManifest& manifest) const;
  // Moves a downloaded file into place when its size and SHA-256 match the manifest's; otherwise
  // deletes it and says why.
  Result<void> Commit(const std::string& stagedPath, const ManifestFile& file,
                      const std::string& version) const;
  // Writes a file received in memory into place when its size and SHA-256 match the manifest's
  // (under a temporary name, then renamed).
  Result<void> Store(const std::string& bytes, const ManifestFile& file,
                     const std::string& version) const;
  // Deletes the cached files (manifests stay). Nothing to do for built-in files.
  Result<void> ClearFiles() const;
  // Empties the web mode's session folder of this package.
  Result<void> ClearSession() const;

  // Clears the whole cache when it was written by another app version (or by none), then
  // records `appVersion`. Returns true when something was cleared.
  static Result<bool> ClearIfAppVersionChanged(const std::string& cacheRoot,
                                               const std::string& appVersion);

 private:
  std::string Base() const;  // the package's own folder in the cache
  std::string _package;
  PlayMode _mode = PlayMode::Host;
  std::string _cacheRoot, _builtinRoot;
};

}  // namespace engine
