// PackageManifest: one version of a content package: every file with its size and SHA-256, and
// the address root that scene locations start with. Stored as JSON:
//   {"format": 1, "package": "HomePage", "version": "3f2a9c1d0b4e", "addressRoot":
//   "Assets/HotUpdate",
//    "files": [{"name": "Native/HomePage/HomePage.scene.json", "size": 812, "sha256": "..."}]}
// Parse rejects the whole manifest when any name, version, size or digest is unsafe or malformed.
// On the server (and in the built-in tree) a package folder holds the version file
// "<package>.version" (the current version as text), one manifest per version
// "<package>_<version>.manifest.json", and each version's files under "<version>/<name>".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

struct ManifestFile {
  std::string Name;  // relative path inside the package
  uint64_t Size = 0;
  std::string Sha256;  // 64 lowercase hexadecimal digits
};

struct PackageManifest {
  static constexpr int Format = 1;
  static constexpr const char* DefaultAddressRoot = "Assets/HotUpdate";

  std::string Package;
  std::string Version;
  std::string AddressRoot = DefaultAddressRoot;
  std::vector<ManifestFile> Files;  // sorted by name, names unique

  // `expectedPackage` / `expectedVersion`: when not empty, the manifest must name them.
  static Result<PackageManifest> Parse(const std::string& text,
                                       const std::string& expectedPackage = "",
                                       const std::string& expectedVersion = "");
  std::string ToJson() const;

  const ManifestFile* Find(const std::string& name) const;
  // The file a scene location names: AddressRoot + "/" + name, or the name itself.
  const ManifestFile* FindByLocation(const std::string& location) const;
  uint64_t TotalBytes() const;

  static std::string VersionFileName(const std::string& package) { return package + ".version"; }
  static std::string ManifestFileName(const std::string& package, const std::string& version) {
    return package + "_" + version + ".manifest.json";
  }
  // Where a file of a version lies, relative to the package folder.
  static std::string RemoteFileName(const std::string& version, const std::string& name) {
    return version + "/" + name;
  }
  // A version file's text as a version: surrounding blanks and line ends dropped.
  static std::string TrimVersionText(const std::string& text);
};

}  // namespace engine
