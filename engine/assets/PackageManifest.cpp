/*
 * Turns a manifest's JSON text into a checked, name-sorted file list, writes it back as JSON and
 * answers lookups over it. Parse stops at the first bad field, so a manifest it returns holds only
 * names and digests that passed their checks. Its closing sort is what the binary search in Find
 * relies on, and FindByLocation goes through Find too. A manifest filled in by hand must be sorted
 * the same way before a lookup.
 */
#include "engine/assets/PackageManifest.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/PackageNames.h"
#include "engine/assets/Sha256.h"

namespace engine {

using Json = nlohmann::ordered_json;

Result<PackageManifest> PackageManifest::Parse(const std::string& text,
                                               const std::string& expectedPackage,
                                               const std::string& expectedVersion) {
  auto fail = [](std::string m) {
    return Result<PackageManifest>::Fail("manifest: " + std::move(m));
  };
  // With exceptions turned off, malformed text gives a discarded value instead of a throw.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto str = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  // The contains test comes first because indexing a missing key of a non-const object would
  // insert it.
  if (!j.contains("format") || !j["format"].is_number_integer() || j["format"].get<int>() != Format)
    return fail("unknown format");
  PackageManifest m;
  if (!str("package", m.Package) || !PackageNames::IsSafeToken(m.Package))
    return fail("bad package name");
  if (!str("version", m.Version) || !PackageNames::IsSafeToken(m.Version))
    return fail("bad version");
  if (!expectedPackage.empty() && m.Package != expectedPackage)
    return fail("names package " + m.Package + ", expected " + expectedPackage);
  if (!expectedVersion.empty() && m.Version != expectedVersion)
    return fail("names version " + m.Version + ", expected " + expectedVersion);
  // An absent key keeps the default root; an empty string is accepted and switches prefix
  // stripping off in FindByLocation.
  if (j.contains("addressRoot")) {
    if (!str("addressRoot", m.AddressRoot) ||
        (!m.AddressRoot.empty() && !PackageNames::IsSafeFileName(m.AddressRoot)))
      return fail("bad address root");
  }
  auto files = j.find("files");
  if (files == j.end() || !files->is_array()) return fail("no file list");
  std::set<std::string> seen;
  for (const auto& f : *files) {
    if (!f.is_object()) return fail("a file entry is not an object");
    ManifestFile mf;
    auto name = f.find("name");
    auto size = f.find("size");
    auto sha = f.find("sha256");
    if (name == f.end() || !name->is_string()) return fail("a file entry has no name");
    mf.Name = name->get<std::string>();
    if (!PackageNames::IsSafeFileName(mf.Name)) return fail("unsafe file name \"" + mf.Name + "\"");
    if (!seen.insert(mf.Name).second) return fail("file listed twice: " + mf.Name);
    // Only a non-negative integer is stored as unsigned, so -1 and 812.0 are both refused.
    if (size == f.end() || !size->is_number_unsigned()) return fail("bad size of " + mf.Name);
    mf.Size = size->get<uint64_t>();
    if (sha == f.end() || !sha->is_string() || !Sha256::IsHexDigest(sha->get<std::string>()))
      return fail("bad digest of " + mf.Name);
    mf.Sha256 = sha->get<std::string>();
    m.Files.push_back(std::move(mf));
  }
  std::sort(m.Files.begin(), m.Files.end(),
            [](const ManifestFile& a, const ManifestFile& b) { return a.Name < b.Name; });
  return m;
}

std::string PackageManifest::ToJson() const {
  Json j;
  j["format"] = Format;
  j["package"] = Package;
  j["version"] = Version;
  j["addressRoot"] = AddressRoot;
  j["files"] = Json::array();
  for (const auto& f : Files)
    j["files"].push_back({{"name", f.Name}, {"size", f.Size}, {"sha256", f.Sha256}});
  return j.dump(1, '\t') + "\n";
}

const ManifestFile* PackageManifest::Find(const std::string& name) const {
  auto it =
      std::lower_bound(Files.begin(), Files.end(), name,
                       [](const ManifestFile& f, const std::string& n) { return f.Name < n; });
  // lower_bound gives the first name not less than the wanted one, so equality still has to be
  // tested. The pointer leads into Files and lasts only while that vector is unchanged.
  return it != Files.end() && it->Name == name ? &*it : nullptr;
}

// With the root "Assets/HotUpdate", "Assets/HotUpdate/a.json" is looked up as "a.json" first; if
// that finds nothing, the whole location is tried as a name.
const ManifestFile* PackageManifest::FindByLocation(const std::string& location) const {
  if (!AddressRoot.empty()) {
    std::string prefix = AddressRoot + "/";
    if (location.compare(0, prefix.size(), prefix) == 0)
      if (auto* f = Find(location.substr(prefix.size()))) return f;
  }
  return Find(location);
}

uint64_t PackageManifest::TotalBytes() const {
  uint64_t total = 0;
  for (const auto& f : Files) total += f.Size;
  return total;
}

std::string PackageManifest::TrimVersionText(const std::string& text) {
  // The bytes of a UTF-8 byte order mark are skipped in front as well. For "\r\n 1.2 \n", a is 3
  // and b is 5, which leaves the three characters "1.2".
  size_t a = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (a == std::string::npos) return "";
  size_t b = text.find_last_not_of(" \t\r\n");
  return text.substr(a, b - a + 1);
}

}  // namespace engine
