/*
 * Hashes the files of a package into a manifest and lays them out as a versioned folder. Scan
 * walks the source folder, then the optional generated one, sorts the files and settles the
 * version. Publish starts with Scan, copies what the target lacks, then writes the manifest and
 * after it the version file. Pruning comes last, once the version file names the new version.
 */
#include "engine/assets/PackageBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/PackageNames.h"
#include "engine/assets/Sha256.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kPackageInfo = "package.json";

// The text goes to a ".tmp" file beside the target, which a rename then puts in place, so a reader
// does not meet a half-written file under the final name. A failure to create the folder shows up
// when the temporary file cannot be written.
Result<void> WriteAtomically(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  fs::path temp = path;
  temp += ".tmp";
  {
    // The inner scope closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return Result<void>::Fail("cannot write " + temp.string());
  }
  fs::rename(temp, path, ec);
  if (ec) return Result<void>::Fail("cannot rename " + temp.string() + ": " + ec.message());
  return {};
}

// A dot at the start of any part hides the file, so "a/.cache/b.png" is left out as well as
// ".b.png".
bool Hidden(const fs::path& rel) {
  for (const auto& part : rel)
    if (!part.empty() && part.string()[0] == '.') return true;
  return false;
}
}  // namespace

std::string PackageBuilder::ContentVersion(const std::vector<ManifestFile>& files) {
  Sha256 h;
  for (const auto& f : files) {
    // The zero bytes keep the fields apart: without them, name "a1" with size 2 and name "a" with
    // size 12 would both begin "a12". The hash depends on list order, so callers must pass the
    // files in a stable order.
    std::string line = f.Name + '\0' + std::to_string(f.Size) + '\0' + f.Sha256 + '\n';
    h.Update(line.data(), line.size());
  }
  return h.FinishHex().substr(0, 12);
}

Result<PackageManifest> PackageBuilder::Scan(const std::string& sourceFolder,
                                             const std::string& package, const std::string& version,
                                             const std::string& generatedFolder) {
  using R = Result<PackageManifest>;
  if (!PackageNames::IsSafeToken(package))
    return R::Fail("\"" + package + "\" is not a valid package name");
  std::error_code ec;
  if (!fs::is_directory(sourceFolder, ec)) return R::Fail("no package folder " + sourceFolder);
  PackageManifest m;
  m.Package = package;
  std::string infoVersion;
  fs::path info = fs::path(sourceFolder) / kPackageInfo;
  if (fs::exists(info, ec)) {
    std::ifstream in(info);
    std::stringstream ss;
    ss << in.rdbuf();
    // Parsing does not throw; malformed text gives a discarded value and is refused together with
    // JSON that is not an object.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return R::Fail(info.string() + " is not a JSON object");
    if (j.contains("version")) {
      if (!j["version"].is_string()) return R::Fail(info.string() + ": version is not a string");
      infoVersion = j["version"].get<std::string>();
    }
    if (j.contains("addressRoot")) {
      if (!j["addressRoot"].is_string())
        return R::Fail(info.string() + ": addressRoot is not a string");
      m.AddressRoot = j["addressRoot"].get<std::string>();
    }
  }
  std::map<std::string, bool> seen;  // name -> from the generated folder
  auto add = [&](const std::string& folder, bool isGenerated) -> Result<void> {
    std::error_code e;
    // Only the generated folder may be missing; a missing source folder has already been refused
    // above.
    if (isGenerated && !fs::is_directory(folder, e)) return {};
    fs::recursive_directory_iterator it(folder, e), end;
    if (e) return Result<void>::Fail("cannot read " + folder + ": " + e.message());
    for (; it != end; it.increment(e)) {
      if (e) return Result<void>::Fail("cannot read " + folder + ": " + e.message());
      if (!it->is_regular_file(e)) continue;
      fs::path rel = fs::relative(it->path(), folder, e);
      std::string name = rel.generic_string();
      // The whole relative name is compared, so a "package.json" in a subfolder is packed like
      // other files.
      if ((!isGenerated && name == kPackageInfo) || Hidden(rel)) continue;
      if (!PackageNames::IsSafeFileName(name))
        return Result<void>::Fail("unsafe file name in package " + package + ": " + name);
      // Names are unique within one folder, so a repeat means that both folders hold the file.
      // Refusing it lets Publish find each file's origin by name alone.
      if (seen.count(name))
        return Result<void>::Fail("package " + package + ": " + name +
                                  " is both a source file and a generated one");
      ManifestFile f;
      f.Name = name;
      auto digest = Sha256::OfFile(it->path().string(), &f.Size);
      if (!digest) return Result<void>::Fail(digest.ErrorText());
      f.Sha256 = digest.Value();
      seen[name] = isGenerated;
      m.Files.push_back(std::move(f));
    }
    return {};
  };
  if (auto r = add(sourceFolder, false); !r) return R::Fail(r.ErrorText());
  if (!generatedFolder.empty())
    if (auto r = add(generatedFolder, true); !r) return R::Fail(r.ErrorText());
  // Directory order is unspecified. Sorting before ContentVersion makes the same files give the
  // same version on each run.
  std::sort(m.Files.begin(), m.Files.end(),
            [](const ManifestFile& a, const ManifestFile& b) { return a.Name < b.Name; });
  // The caller's version comes first, then the one in package.json, then the content hash.
  // Whichever is taken must pass the token check, since Publish uses it as a folder name and in
  // the manifest's name.
  m.Version = !version.empty()       ? version
              : !infoVersion.empty() ? infoVersion
                                     : ContentVersion(m.Files);
  if (!PackageNames::IsSafeToken(m.Version))
    return R::Fail("\"" + m.Version + "\" is not a valid version");
  return m;
}

Result<PackageManifest> PackageBuilder::Publish(const std::string& sourceFolder,
                                                const std::string& package,
                                                const std::string& packageOutFolder,
                                                const std::string& version, bool prune,
                                                const std::string& generatedFolder) {
  using R = Result<PackageManifest>;
  auto scanned = Scan(sourceFolder, package, version, generatedFolder);
  if (!scanned) return scanned;
  const PackageManifest& m = scanned.Value();
  fs::path out(packageOutFolder);
  std::error_code ec;
  for (const auto& f : m.Files) {
    fs::path target = out / m.Version / f.Name;
    uint64_t size = 0;
    if (fs::exists(target, ec)) {
      auto d = Sha256::OfFile(target.string(), &size);
      // A target with the same digest and size is kept, so publishing again copies only files that
      // are missing or differ.
      if (d && d.Value() == f.Sha256 && size == f.Size) continue;
    }
    fs::create_directories(target.parent_path(), ec);
    fs::path from = fs::path(sourceFolder) / f.Name;
    if (!generatedFolder.empty() && !fs::exists(from, ec))
      from = fs::path(generatedFolder) / f.Name;
    fs::copy_file(from, target, fs::copy_options::overwrite_existing, ec);
    if (ec)
      return R::Fail("cannot copy " + f.Name + " to " + target.string() + ": " + ec.message());
  }
  // By now each listed file is in place; a copy that fails returns earlier and leaves the manifest
  // and version file unwritten.
  if (auto w =
          WriteAtomically(out / PackageManifest::ManifestFileName(package, m.Version), m.ToJson());
      !w)
    return R::Fail(w.ErrorText());
  if (auto w = WriteAtomically(out / PackageManifest::VersionFileName(package), m.Version + "\n");
      !w)
    return R::Fail(w.ErrorText());
  if (prune) {
    std::vector<fs::path> stale;
    // Everything in the output folder except this version's folder, its manifest and the version
    // file is removed, whatever its name, so the folder must belong to this package alone. Paths
    // are collected first because deleting while iterating may upset the iterator.
    for (fs::directory_iterator d(out, ec), e; !ec && d != e; d.increment(ec)) {
      std::string n = d->path().filename().string();
      if (n == m.Version || n == PackageManifest::VersionFileName(package) ||
          n == PackageManifest::ManifestFileName(package, m.Version))
        continue;
      stale.push_back(d->path());
    }
    for (const auto& p : stale) fs::remove_all(p, ec);
    // Files dropped from this version go too.
    std::vector<fs::path> extra;
    // This matters when a fixed version is published again: if "1.0" once held "a.png" and the
    // source no longer does, the old copy is still in the folder. Errors during pruning do not
    // fail the publish.
    for (fs::recursive_directory_iterator r(out / m.Version, ec), e; !ec && r != e;
         r.increment(ec)) {
      if (!r->is_regular_file(ec)) continue;
      if (!m.Find(fs::relative(r->path(), out / m.Version, ec).generic_string()))
        extra.push_back(r->path());
    }
    for (const auto& p : extra) fs::remove(p, ec);
  }
  return scanned;
}

std::vector<std::string> PackageBuilder::ListPackages(const std::string& packagesFolder) {
  std::vector<std::string> out;
  std::error_code ec;
  // A missing folder gives an empty list, and names that could not serve as package tokens are
  // skipped.
  for (fs::directory_iterator it(packagesFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (it->is_directory(ec) && PackageNames::IsSafeToken(n) && n[0] != '.') out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
