/*
 * Does the disk work for one package: it derives paths from the mode, the cache root and the
 * version, and puts manifests and files into place. Files arrive through Commit (staged on disk),
 * Store (held in memory) or the reuse step of FindMissing. Commit and Store check size and SHA-256
 * before a file gets its final name, which is why FindMissing takes a matching size as enough and
 * does not hash again. An object holds only its settings, so worker tasks can be given a copy.
 */
#include "engine/assets/PackageStorage.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/Sha256.h"

#include "engine/core/FileText.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// PackageNames::IsSafeToken refuses '@', so a package name that passed it cannot collide with
// these two entries of the cache root.
constexpr const char* kStampFile = "@app-version";
constexpr const char* kSessionFolder = "@session";

// Writes beside the target and renames, so a reader never sees half a file.
Result<void> WriteWhole(const std::string& path, const std::string& text) {
  std::error_code ec;
  // An error here is not looked at: without the folder, opening the temporary file fails and
  // reports it.
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Result<void>::Fail("cannot create " + temp);
    out << text;
    // Buffered bytes may leave the stream only now, so a full disk shows in the check below,
    // before the rename could replace a good file.
    out.flush();
    if (!out) {
      // A full or read-only disk: no half-written file stays behind.
      out.close();
      fs::remove(temp, ec);
      return Result<void>::Fail("cannot write " + temp);
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return Result<void>::Fail("cannot rename " + temp + " to " + path);
  }
  return {};
}

// A missing path, a folder and a size that cannot be read all count as a mismatch.
bool HasSize(const std::string& path, uint64_t size) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  auto s = fs::file_size(path, ec);
  return !ec && s == size;
}
}  // namespace

PackageStorage::PackageStorage(std::string package, PlayMode mode, std::string cacheRoot,
                               std::string builtinRoot)
    : _package(std::move(package)),
      _mode(mode),
      _cacheRoot(std::move(cacheRoot)),
      _builtinRoot(std::move(builtinRoot)) {}

std::string PackageStorage::Base() const {
  if (_mode == PlayMode::Web) return _cacheRoot + "/" + kSessionFolder + "/" + _package;
  return _cacheRoot + "/" + _package;
}

// Only the finished files move to the built-in tree in the offline mode; manifests still go
// through Base into the cache.
std::string PackageStorage::FilesDir(const std::string& version) const {
  if (_mode == PlayMode::Offline) return _builtinRoot + "/" + version;
  return Base() + "/files/" + version;
}

std::string PackageStorage::FilePath(const std::string& version, const std::string& name) const {
  return FilesDir(version) + "/" + name;
}

std::string PackageStorage::StagingPath(const std::string& version, const std::string& name) const {
  return Base() + "/staging/" + version + "/" + name;
}

std::string PackageStorage::ManifestPath(const std::string& version) const {
  return Base() + "/manifests/" + version + ".json";
}

// Passing the package and version makes Parse refuse a cached manifest whose content does not fit
// the file name it lies under.
Result<PackageManifest> PackageStorage::ReadCachedManifest(const std::string& version) const {
  auto text = ReadFileText(ManifestPath(version));
  if (!text) return Result<PackageManifest>::Fail(text.ErrorText());
  return PackageManifest::Parse(text.Value(), _package, version);
}

Result<void> PackageStorage::WriteCachedManifest(const std::string& version,
                                                 const std::string& text) const {
  return WriteWhole(ManifestPath(version), text);
}

// Presence is judged by name and size. In the host mode the gaps are then filled from other cached
// versions where possible, and what remains is returned for download.
std::vector<ManifestFile> PackageStorage::FindMissing(const PackageManifest& manifest) const {
  std::vector<ManifestFile> missing;
  for (const auto& f : manifest.Files)
    if (!HasSize(FilePath(manifest.Version, f.Name), f.Size)) missing.push_back(f);
  if (missing.empty() || _mode != PlayMode::Host) return missing;

  // Files that an earlier version holds with the same digest and size need no download.
  std::map<std::string, std::string> byDigest;
  std::error_code ec;
  for (fs::directory_iterator it(Base() + "/manifests", ec), end; !ec && it != end;
       it.increment(ec)) {
    // stem drops only the last extension, so "1.2.json" gives the version "1.2". A leftover
    // "1.2.json.tmp" has the extension ".tmp" and is skipped.
    std::string other = it->path().stem().string();
    if (it->path().extension() != ".json" || other == manifest.Version) continue;
    auto m = ReadCachedManifest(other);
    if (!m) continue;
    for (const auto& f : m.Value().Files) {
      std::string p = FilePath(other, f.Name);
      // The first file found on disk for a digest and size is kept. Entries whose file is gone are
      // passed over, so another version can still supply the same content.
      if (!byDigest.count(f.Sha256 + ":" + std::to_string(f.Size)) && HasSize(p, f.Size))
        byDigest[f.Sha256 + ":" + std::to_string(f.Size)] = p;
    }
  }
  std::vector<ManifestFile> still;
  for (const auto& f : missing) {
    auto it = byDigest.find(f.Sha256 + ":" + std::to_string(f.Size));
    bool reused = false;
    if (it != byDigest.end()) {
      std::string target = FilePath(manifest.Version, f.Name);
      std::string temp = target + ".link";
      fs::create_directories(fs::path(target).parent_path(), ec);
      // Making a hard link fails on a name that exists, so a leftover from an interrupted run has
      // to go first.
      fs::remove(temp, ec);
      // Linked versions share one file on disk. Store and Commit replace files by rename instead
      // of writing into them, so they leave the other version's content alone.
      fs::create_hard_link(it->second, temp, ec);
      // Where linking fails, for instance on a file system without hard links, the bytes are
      // copied; a successful copy also clears the error of the link.
      if (ec) fs::copy_file(it->second, temp, fs::copy_options::overwrite_existing, ec);
      if (!ec) fs::rename(temp, target, ec);
      if (ec) fs::remove(temp, ec);
      // The clean-up above resets ec when it succeeds, so after a failed rename it is the size of
      // the target that decides.
      reused = !ec && HasSize(target, f.Size);
    }
    if (!reused) still.push_back(f);
  }
  return still;
}

Result<void> PackageStorage::Commit(const std::string& stagedPath, const ManifestFile& file,
                                    const std::string& version) const {
  std::error_code ec;
  uint64_t size = 0;
  auto digest = Sha256::OfFile(stagedPath, &size);
  if (!digest) return Result<void>::Fail(file.Name + ": " + digest.ErrorText());
  // Either mismatch rejects the file; it is deleted so that wrong bytes do not stay in staging.
  if (size != file.Size || digest.Value() != file.Sha256) {
    fs::remove(stagedPath, ec);
    if (size != file.Size)
      return Result<void>::Fail(file.Name + ": size " + std::to_string(size) +
                                " where the manifest says " + std::to_string(file.Size));
    return Result<void>::Fail(file.Name + ": SHA-256 does not match the manifest");
  }
  std::string target = FilePath(version, file.Name);
  fs::create_directories(fs::path(target).parent_path(), ec);
  // Staging and files lie under the same Base folder, so this is normally a rename within one file
  // system and readers never meet a partial file.
  fs::rename(stagedPath, target, ec);
  if (ec) {
    fs::remove(stagedPath, ec);
    return Result<void>::Fail(file.Name + ": cannot move into the cache");
  }
  return {};
}

Result<void> PackageStorage::Store(const std::string& bytes, const ManifestFile& file,
                                   const std::string& version) const {
  // The cheap length test spares the hash for a body that was cut short.
  if (bytes.size() != file.Size)
    return Result<void>::Fail(file.Name + ": size " + std::to_string(bytes.size()) +
                              " where the manifest says " + std::to_string(file.Size));
  if (Sha256::OfBytes(bytes.data(), bytes.size()) != file.Sha256)
    return Result<void>::Fail(file.Name + ": SHA-256 does not match the manifest");
  auto w = WriteWhole(FilePath(version, file.Name), bytes);
  if (!w) return Result<void>::Fail(file.Name + ": " + w.ErrorText());
  return {};
}

Result<void> PackageStorage::ClearFiles() const {
  if (_mode == PlayMode::Offline || _mode == PlayMode::EditorSimulate) return {};
  std::error_code ec;
  fs::remove_all(Base() + "/files", ec);
  if (ec) return Result<void>::Fail("cannot delete " + Base() + "/files: " + ec.message());
  // An error here is ignored: staged files are not looked at by FindMissing and so cannot pass for
  // finished ones.
  fs::remove_all(Base() + "/staging", ec);
  return {};
}

Result<void> PackageStorage::ClearSession() const {
  if (_mode != PlayMode::Web) return {};
  std::error_code ec;
  // A session folder that does not exist yet is no error for remove_all.
  fs::remove_all(Base(), ec);
  if (ec) return Result<void>::Fail("cannot empty " + Base() + ": " + ec.message());
  return {};
}

// A stamp that is missing or unreadable counts as another version. With "1.0" stamped and "1.1"
// running, every entry under the cache root goes, for all packages and the session folder alike,
// and "1.1" is stamped.
Result<bool> PackageStorage::ClearIfAppVersionChanged(const std::string& cacheRoot,
                                                      const std::string& appVersion) {
  std::string stamp = cacheRoot + "/" + kStampFile;
  auto old = ReadFileText(stamp);
  if (old && old.Value() == appVersion) return false;
  std::error_code ec;
  // The entries are collected before the first deletion, because changing a folder during its
  // iteration leaves open which entries are still visited.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(cacheRoot, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  for (const auto& e : entries) {
    fs::remove_all(e, ec);
    if (ec) return Result<bool>::Fail("cannot clear " + e.string() + ": " + ec.message());
  }
  bool cleared = !entries.empty();
  fs::create_directories(cacheRoot, ec);
  // The stamp is written last: if clearing stops midway, the old stamp or none is left, and the
  // next start clears again.
  auto w = WriteWhole(stamp, appVersion);
  if (!w) return Result<bool>::Fail(w.ErrorText());
  return cleared;
}

}  // namespace engine
