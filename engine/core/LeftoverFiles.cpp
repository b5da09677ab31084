/*
 * Recognises temporary files by name alone and deletes them from a whole folder tree.
 */
#include "engine/core/LeftoverFiles.h"

#include <cctype>
#include <filesystem>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
  // The strict comparison requires something before the tail, so a file named just ".tmp" does not
  // match.
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// "DIGITS-DIGITS" at `from` up to the end.
bool PidAndCounterAt(const std::string& s, size_t from) {
  size_t dash = s.find('-', from);
  if (dash == std::string::npos || dash == from || dash + 1 >= s.size()) return false;
  for (size_t i = from; i < s.size(); ++i)
    if (i != dash && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}
}  // namespace

bool IsLeftoverTempName(const std::string& name) {
  if (EndsWith(name, ".tmp")) return true;
  for (const char* mark : {".tmp-", ".part-"}) {
    // The last mark counts, and at > 0 demands a name before it: "a.part-12-3" has the mark at 1,
    // leaving "12-3" to check.
    size_t at = name.rfind(mark);
    if (at != std::string::npos && at > 0 && PidAndCounterAt(name, at + std::string(mark).size()))
      return true;
  }
  return false;
}

int RemoveLeftoverTempFiles(const std::string& folder) {
  // Paths are collected first so that the tree does not change under the iterator. A folder that
  // cannot be opened gives 0.
  std::vector<fs::path> leftovers;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsLeftoverTempName(it->path().filename().string()))
      leftovers.push_back(it->path());
  int removed = 0;
  for (const auto& p : leftovers) removed += fs::remove(p, ec) ? 1 : 0;
  return removed;
}

}  // namespace engine
