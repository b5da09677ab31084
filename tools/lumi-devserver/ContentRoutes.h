// Content routes: GET of any regular file below the content tree, streamed with its exact length
// (byte ranges are answered by the server library). Paths with "." or ".." segments are refused,
// and so is any path whose resolved target (after symbolic links) lies outside the tree.
#pragma once
#include <optional>
#include <string>

#include "Router.h"

namespace devserver {

void RegisterContentRoutes(Router& router);

// The file below `root` that a decoded request path names, when the path is acceptable and the
// file exists; `refused` tells a refused path from a missing file. Exposed for the tests' sake.
std::optional<std::string> ResolveContentPath(const std::string& root, const std::string& path,
                                              bool& refused);

}  // namespace devserver
