// A relative path's parts: each must be a name, so that no part climbs out of the folder or
// stands for the folder itself.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/PathParts.h"

namespace engine {
namespace {

TEST(PathPartsTest, EveryPartMustBeAName) {
  struct Case {
    std::string path;
    bool names;
  } cases[] = {
      {"a", true},
      {"Train/Tra_0/apple.png", true},
      {"..a/b..", true},    // dots inside a name are fine
      {".hidden/x", true},  // so is a name that starts with one
      {"图片/苹果.png", true},
      {"", false},
      {"/", false},
      {"/etc/passwd", false},
      {"a/", false},
      {"a//b", false},
      {".", false},
      {"..", false},
      {"a/./b", false},
      {"a/../b", false},
      {"../a", false},
      {"a/..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PartsAreNames(c.path), c.names) << '"' << c.path << '"';
}

}  // namespace
}  // namespace engine
