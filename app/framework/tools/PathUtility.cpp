/*
 * Joins path pieces and edits path texts purely as strings, without looking at the disk. An empty
 * piece still gets its separator, so joining "a" and "" gives "a/".
 */
#include "app/framework/tools/PathUtility.h"

#include "app/framework/tools/StringUtility.h"

std::string UtilityTool::PathUtility::Combine(const std::string& path1, const std::string& path2) {
  return StringUtility::Format("{0}/{1}", path1, path2);
}

std::string UtilityTool::PathUtility::Combine(const std::string& path1, const std::string& path2,
                                              const std::string& path3) {
  return StringUtility::Format("{0}/{1}/{2}", path1, path2, path3);
}

std::string UtilityTool::PathUtility::Combine(const std::string& path1, const std::string& path2,
                                              const std::string& path3, const std::string& path4) {
  // Four values go in as a braced list for the vector overload, as the separate-argument overloads
  // stop at three.
  return StringUtility::Format("{0}/{1}/{2}/{3}", {path1, path2, path3, path4});
}

std::string UtilityTool::PathUtility::RegularPath(const std::string& path) {
  std::string out = path;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string UtilityTool::PathUtility::RemoveExtension(const std::string& str) {
  if (str.empty()) return str;
  size_t dot = str.rfind('.');
  if (dot == std::string::npos) return str;
  // A "." in a folder name ("v1.2/readme") is not an extension.
  size_t sep = str.find_last_of("/\\");
  // In "v1.2/readme" the dot is at 2 and the separator at 4, so the text stays whole; "a/b.tar.gz"
  // loses only ".gz".
  if (sep != std::string::npos && sep > dot) return str;
  return str.substr(0, dot);
}
