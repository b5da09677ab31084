/*
 * Turns three paths given as build macros into strings, each built on its first call and then
 * shared.
 */
#include "tests/support/BuildPaths.h"

namespace buildpaths {
const std::string& SourceDir() {
  static const std::string dir = LUMI_SOURCE_DIR;
  return dir;
}
const std::string& TestDir() {
  static const std::string dir = LUMI_TEST_DIR;
  return dir;
}
const std::string& BinaryDir() {
  static const std::string dir = LUMI_BINARY_DIR;
  return dir;
}
}  // namespace buildpaths
