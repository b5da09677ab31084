// PackageBuilder: turns a package's source folder into its folder on the content server (the same
// layout the built-in tree uses): the files of the version under "<version>/<name>", the manifest
// "<package>_<version>.manifest.json" and, written last so that a reader never sees a version
// whose files are not there, the version file "<package>.version".
//
// A source folder holds the package's files as they are addressed (a scene at
// "Native/HomePage/HomePage.scene.json" is the location "<address
// root>/Native/HomePage/HomePage.scene.json") and optionally "package.json" ({"version": "...",
// "addressRoot": "..."}), which is not packed. Without a version the version is the first 12 digits
// of a SHA-256 over the file list, so it changes exactly when the content does. Hidden files
// (".name") are left out. A second, generated folder (the media the build made for the package)
// may add files under their names in the package; a name in both folders is an error.
#pragma once
#include <string>
#include <vector>

#include "engine/assets/PackageManifest.h"
#include "engine/core/Result.h"

namespace engine {

class PackageBuilder {
 public:
  // The manifest of a source folder (every file hashed); `version` "" = package.json or content.
  // `generatedFolder`: "" or a folder whose files join the package (it may be missing).
  static Result<PackageManifest> Scan(const std::string& sourceFolder, const std::string& package,
                                      const std::string& version = "",
                                      const std::string& generatedFolder = "");
  // Writes the package into `packageOutFolder`; with `prune` other versions' files and manifests
  // there are deleted.
  static Result<PackageManifest> Publish(const std::string& sourceFolder,
                                         const std::string& package,
                                         const std::string& packageOutFolder,
                                         const std::string& version = "", bool prune = false,
                                         const std::string& generatedFolder = "");
  static std::string ContentVersion(const std::vector<ManifestFile>& files);
  // Names of the package source folders directly inside `packagesFolder`, sorted.
  static std::vector<std::string> ListPackages(const std::string& packagesFolder);
};

}  // namespace engine
