/*
 * Copies a file's stream buffer into a string; binary mode keeps the bytes, line endings included,
 * exactly as stored.
 */
#include "engine/core/FileText.h"

#include <fstream>
#include <sstream>

namespace engine {

Result<std::string> ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::string>::Fail("cannot open " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return Result<std::string>::Fail("cannot read " + path);
  return ss.str();
}

}  // namespace engine
