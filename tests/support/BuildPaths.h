#pragma once
// Where the checkout and the build folder lie. They are compiled into one source file only, so
// that every other test source is the same in every checkout (and a compiler cache can share it).
#include <string>

namespace buildpaths {
const std::string& SourceDir();  // the checkout's root
const std::string& TestDir();    // its tests/ folder
const std::string& BinaryDir();  // the build folder
}  // namespace buildpaths
