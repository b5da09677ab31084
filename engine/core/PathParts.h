// PathParts: a relative path read part by part, for the checks that keep a named file inside
// its folder.
#pragma once
#include <string_view>

namespace engine {

// Whether every '/'-separated part of `path` is a name: none empty (so no leading, trailing or
// doubled '/'; an empty path is one empty part), none "." or "..".
bool PartsAreNames(std::string_view path);

}  // namespace engine
