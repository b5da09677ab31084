/*
 * Turns a relative asset path into a path on disk by trying folders in order and taking the first
 * that holds the file. Both functions go through the package roots in the order given, so an
 * earlier root hides the same file in a later one. A general asset then falls back to the built-in
 * root, while a prefab is looked for beside its placing file first and must be found somewhere. No
 * state is kept between calls.
 */
#include "engine/assets/AssetPaths.h"

#include <filesystem>

#include "engine/assets/PackageNames.h"
#include "engine/platform/Application.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The error_code overload makes a missing or unreadable path count as false instead of throwing.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the unsigned subtraction would wrap for a string shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

Result<std::string> AssetPaths::Resolve(const std::string& path,
                                        const std::vector<std::string>& packageRoots,
                                        const std::string& builtinRoot) {
  if (!PackageNames::IsSafeFileName(path))
    return Result<std::string>::Fail("\"" + path + "\" is not a relative asset path");
  for (const auto& root : packageRoots) {
    std::string inPackage = root + "/" + path;
    // An empty root is skipped, as "" with "a/b.png" would become the absolute path "/a/b.png".
    if (!root.empty() && IsFile(inPackage)) return inPackage;
  }
  // This path is not checked, so success here does not mean that the file exists.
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
    // Normalising is done on the text alone: "ui/menu" with "../shared/x" gives "ui/shared/x".
    std::string beside = (fs::path(placingDir) / path).lexically_normal().string();
    if (IsFile(beside)) return beside;
  }
  // The package and the built-in folder are searched with plain relative paths only.
  if (PackageNames::IsSafeFileName(path)) {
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
