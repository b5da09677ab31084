/*
 * Turns asset and prefab names into file paths, trying the packages before the built-in content.
 * Resolve accepts only plain relative paths. ResolvePrefab first looks beside the placing file,
 * where ".." may be used, and therefore checks where the result really lies.
 */
#include "engine/platform/AssetPaths.h"

#include <filesystem>

#include "engine/platform/Application.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Whether `file` (resolved through links) lies below one of the folders.
bool InsideAny(const std::string& file, const std::vector<std::string>& folders) {
  // A path that cannot be resolved counts as outside, and a folder that cannot be resolved is
  // skipped.
  std::error_code ec;
  fs::path real = fs::weakly_canonical(file, ec);
  if (ec) return false;
  for (const auto& folder : folders) {
    if (folder.empty()) continue;
    fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) continue;
    // For root /a/b the file /a/b/c gives "c", while /a/x gives "../x" and is outside. Comparing
    // whole components keeps /a/bc from passing as part of /a/b.
    auto rel = real.lexically_relative(root);
    if (!rel.empty() && *rel.begin() != "..") return true;
  }
  return false;
}

// Control characters, zero bytes and backslashes are refused; bytes above 0x7f pass, so UTF-8
// names work.
bool IsSafeSegment(const std::string& s) {
  if (s.empty() || s == "." || s == ".." || s.size() > AssetPaths::MaxSegmentBytes) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  return true;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

bool AssetPaths::IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.size() > MaxPathBytes || path.front() == '/') return false;
  size_t depth = 0, start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string segment =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty segments fail too, so "a//b" and "a/" are refused.
    if (!IsSafeSegment(segment) || ++depth > MaxDepth) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// The first package that has the file wins.
Result<std::string> AssetPaths::Resolve(const std::string& path,
                                        const std::vector<std::string>& packageRoots,
                                        const std::string& builtinRoot) {
  if (!IsSafeRelativePath(path))
    return Result<std::string>::Fail("\"" + path + "\" is not a relative asset path");
  for (const auto& root : packageRoots) {
    std::string inPackage = root + "/" + path;
    if (!root.empty() && IsFile(inPackage)) return inPackage;
  }
  // Returned without a check that the file exists, so a missing one shows only when it is opened.
  return builtinRoot + "/" + path;
}

Result<std::string> AssetPaths::ResolvePrefab(const std::string& path,
                                              const std::string& placingDir,
                                              const std::vector<std::string>& packageRoots) {
  using R = Result<std::string>;
  if (!EndsWith(path, PrefabSuffix))
    return R::Fail("prefab \"" + path + "\": prefab files are named *" + PrefabSuffix);
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return R::Fail("prefab \"" + path + "\" is not a relative path");
  if (!placingDir.empty()) {
    // Normalizing removes ".." by text alone: "pack/scenes" with "../props/x" gives
    // "pack/props/x". Links are resolved later, in InsideAny.
    std::string beside = (fs::path(placingDir) / path).lexically_normal().string();
    if (IsFile(beside)) {
      // A path that climbs out of the placing file's folder must land in the built-in content or
      // the scene's own package: a scene never reads a file elsewhere on the disk.
      std::vector<std::string> allowed = packageRoots;
      // The placing folder itself is allowed, so neighbours load even when it lies in no package.
      allowed.push_back(placingDir);
      allowed.push_back(Application::ResourcePath());
      if (!InsideAny(beside, allowed))
        return R::Fail("prefab \"" + path + "\" leads out of the content and the package");
      return beside;
    }
  }
  // The package and the built-in folder are searched with plain relative paths only.
  if (IsSafeRelativePath(path)) {
    // Reached when nothing lies beside the placing file; a path with ".." skips this search and
    // ends in the error below.
    for (const auto& root : packageRoots)
      if (!root.empty() && IsFile(root + "/" + path)) return root + "/" + path;
    std::string builtin = Application::ResourcePath() + "/" + path;
    if (IsFile(builtin)) return builtin;
  }
  return R::Fail("prefab \"" + path + "\" is neither beside " +
                 (placingDir.empty() ? std::string("the scene") : placingDir) +
                 (packageRoots.empty() ? "" : ", in the package") + " nor in the built-in content");
}

}  // namespace engine
