// Path texts: joining, separators and extensions.
#include <gtest/gtest.h>

#include "app/framework/tools/PathUtility.h"

namespace {
using P = UtilityTool::PathUtility;

// Treats paths purely as text: no case touches the disk, and each call depends on its arguments
// alone. Combine puts one slash between parts whatever they contain, so "/data/" and "/x" give
// three slashes in a row and an empty first part gives a leading one.
TEST(PathUtility, CombineJoinsWithOneSlashAndCleansNothing) {
  EXPECT_EQ(P::Combine("/data", "texturefile"), "/data/texturefile");
  EXPECT_EQ(P::Combine("/data/", "/x"), "/data///x");
  EXPECT_EQ(P::Combine("", "a"), "/a");
  EXPECT_EQ(P::Combine("a", "b", "c"), "a/b/c");
  EXPECT_EQ(P::Combine("a", "b", "c", "d"), "a/b/c/d");
  EXPECT_EQ(P::Combine("{0}", "{1}"), "{0}/{1}") << "arguments are not formats";
}

TEST(PathUtility, RegularPath) {
  EXPECT_EQ(P::RegularPath(R"(C:\a\b/c)"), "C:/a/b/c");
  EXPECT_EQ(P::RegularPath(""), "");
}

TEST(PathUtility, RemoveExtension) {
  // Only the last dot after the last separator starts an extension, and both slash and backslash
  // count as separators. A trailing dot is removed too.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"picture.png", "picture"},
      {"archive.tar.gz", "archive.tar"},
      {"folder/readme", "folder/readme"},
      {"noext", "noext"},
      {"a/b/c.mp4", "a/b/c"},
      {"v1.2/readme", "v1.2/readme"},  // the dot belongs to a folder
      {"v1.2\\readme", "v1.2\\readme"},
      {"trailing.", "trailing"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(P::RemoveExtension(in), out) << in;
}

}  // namespace
