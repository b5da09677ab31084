// PackageNames: the checks every name from a manifest, a version file or a scene table passes
// before it becomes part of a local path or an address. A file name is a relative path inside its
// package, safe as AssetPaths::IsSafeRelativePath tells: '/'-separated folder names and a file
// name, none of them empty, "." or "..", no backslash, no control character, no leading '/'.
// Versions and package names are single segments of letters, digits, '.', '_' and '-'.
#pragma once
#include <string>

#include "engine/platform/AssetPaths.h"

namespace engine {

class PackageNames {
 public:
  static constexpr size_t MaxFileNameBytes = AssetPaths::MaxPathBytes;
  static constexpr size_t MaxSegmentBytes = AssetPaths::MaxSegmentBytes;
  static constexpr size_t MaxDepth = AssetPaths::MaxDepth;
  static constexpr size_t MaxTokenBytes = 64;

  static bool IsSafeFileName(const std::string& name) {
    return AssetPaths::IsSafeRelativePath(name);
  }
  // A version or a package name.
  static bool IsSafeToken(const std::string& token);
  // The file name with every segment percent-encoded, for an address ("a b/c.png" ->
  // "a%20b/c.png").
  static std::string EscapePath(const std::string& name);
};

}  // namespace engine
