#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include "engine/reflect/SceneReader.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Package scenes that tests load from content/packages find the media the build generated.
  engine::SceneReader::SetSourceMedia(buildpaths::BinaryDir() + "/media/package");
  return RUN_ALL_TESTS();
}
