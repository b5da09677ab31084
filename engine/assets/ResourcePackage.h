// ResourcePackage: one content package of the content-package system, set up for a play mode:
// its version request, its manifest, the downloader of what this device lacks, and scene loads
// from its files. Operations return at once and end on the frame loop; the package keeps the last
// manifest that was brought up to date as its active one. Made by PackageSystem, which keeps it
// for the rest of the run.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetOperation.h"
#include "engine/assets/PackageDownloader.h"
#include "engine/assets/PackageInit.h"
#include "engine/assets/PackageManifest.h"
#include "engine/assets/PackageStorage.h"
#include "engine/core/Engine.h"

namespace engine {

class ResourcePackage : public std::enable_shared_from_this<ResourcePackage> {
 public:
  explicit ResourcePackage(std::string name) : _name(std::move(name)) {}

  const std::string& PackageName() const { return _name; }
  OperationStatus InitializeStatus() const { return _initStatus; }
  bool IsInitialized() const { return _initStatus == OperationStatus::Succeed; }
  const std::string& InitializeError() const { return _initError; }
  PlayMode Mode() const { return _params.Mode; }

  // Sets the package up for a mode. A package that initialised successfully stays as it is; a
  // failed one may be initialised again.
  OperationRef InitializeAsync(InitializeParameters parameters);
  // The package's current version on the server (Offline: in the built-in tree). With
  // `appendTimeTicks` the address carries a time stamp so that no cache answers.
  VersionOperationRef RequestPackageVersionAsync(bool appendTimeTicks = true,
                                                 double timeoutSeconds = 60);
  // Makes `version`'s manifest the active one: from the cache when it holds it, else from the
  // server (Offline: the built-in tree, copied into the cache). Also finds which files are missing.
  OperationRef UpdatePackageManifestAsync(const std::string& version, double timeoutSeconds = 60);
  // The active manifest's version ("" before any).
  std::string GetPackageVersion() const { return _manifest ? _manifest->Version : ""; }
  std::shared_ptr<const PackageManifest> ActiveManifest() const { return _manifest; }
  // Files of the active manifest that are not on this device.
  const std::vector<ManifestFile>& MissingFiles() const { return _missing; }

  std::shared_ptr<PackageDownloader> CreateResourceDownloader(int maxConcurrent,
                                                              int failedTryAgain);
  // Loads the scene file at `location` (the address root + "/" + its name, or its name) in place
  // of the loaded scenes (Single) or beside them; ends once the scene is loaded.
  OperationRef LoadSceneAsync(const std::string& location, LoadMode mode = LoadMode::Single);
  // Deletes the package's downloaded files (they come again with the next update).
  OperationRef ClearAllBundleFilesAsync();

  // The folder that holds the active version's files ("" before a manifest): the root that the
  // package's scenes resolve their asset paths against.
  std::string PackageRoot() const;
  // Where the file of a location lies now, or why it cannot be loaded.
  Result<std::string> ResolveLocation(const std::string& location) const;

 private:
  void FetchText(const std::string& fileName, const std::string& query, double timeoutSeconds,
                 std::function<void(Result<std::string>)> done);
  void FinishManifest(const OperationRef& op, std::shared_ptr<PackageManifest> manifest,
                      std::string text, bool writeCache);

  std::string _name;
  InitializeParameters _params;
  PackageStorage _storage;
  OperationStatus _initStatus = OperationStatus::None;
  std::string _initError;
  OperationRef _initOp;
  std::string _simulateAddressRoot = PackageManifest::DefaultAddressRoot;
  std::shared_ptr<const PackageManifest> _manifest;
  std::vector<ManifestFile> _missing;
  std::shared_ptr<std::weak_ptr<PackageDownloader>> _busy =
      std::make_shared<std::weak_ptr<PackageDownloader>>();
};

}  // namespace engine
