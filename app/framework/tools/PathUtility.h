// PathUtility: path texts. Combine joins with one "/" and leaves separators already present alone.
#pragma once
#include <string>

#include "app/framework/tools/UtilityTool.h"

class UtilityTool::PathUtility {
 public:
  static std::string Combine(const std::string& path1, const std::string& path2);
  static std::string Combine(const std::string& path1, const std::string& path2,
                             const std::string& path3);
  static std::string Combine(const std::string& path1, const std::string& path2,
                             const std::string& path3, const std::string& path4);
  // Every "\" becomes "/".
  static std::string RegularPath(const std::string& path);
  // Cuts the extension of the last path segment (from its last "."); unchanged when it has none.
  static std::string RemoveExtension(const std::string& str);
};
