// Half-written files in the data folder: which names are leftovers, and the sweep that removes
// them (and nothing else) below a folder.
#include "engine/core/LeftoverFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {
namespace fs = std::filesystem;

// A leftover has a non-empty stem followed by a final ".tmp", or by ".tmp-" or ".part-" and two
// groups of digits. So "a.tmp-12" fails for its single group, "a.part-1-" for its empty second
// one, and ".tmp" for having no stem.
TEST(LeftoverFiles, OnlyTheWritersTemporaryNamesAreLeftovers) {
  struct Case {
    const char* name;
    bool leftover;
  } cases[] = {
      {"HomePage.json.tmp", true},     {"a.png.tmp-4242-7", true}, {"clip.mp4.part-1-12", true},
      {"@app-version.tmp", true},      {"a.tmp.png", false},       {"tmp", false},
      {".tmp", false},                 {"a.part-x-1", false},      {"a.tmp-12", false},
      {"notes.tmp-draft", false},      {"HomePage.json", false},   {"a.part-1-", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLeftoverTempName(c.name), c.leftover) << c.name;
}

TEST(LeftoverFiles, TheSweepRemovesLeftoversAtAnyDepthAndKeepsTheRest) {
  fs::path root = fs::path(::testing::TempDir()) / "leftovers";
  // A run that broke off may have left its tree here, and its files would change the count below.
  fs::remove_all(root);
  fs::create_directories(root / "PackageCache/HomePage/manifests");
  fs::create_directories(root / "Texture");
  // The stream is a temporary, so the file is written and closed before touch returns.
  auto touch = [](const fs::path& p) { std::ofstream(p) << "x"; };
  touch(root / "PackageCache/HomePage/manifests/v1.json");
  touch(root / "PackageCache/HomePage/manifests/v2.json.tmp");
  touch(root / "Texture/a.png");
  touch(root / "Texture/b.png.tmp-99-3");
  touch(root / "Texture/c.mp4.part-99-4");
  // Five files were made; the return value counts the three removed.
  EXPECT_EQ(RemoveLeftoverTempFiles(root.string()), 3);
  EXPECT_TRUE(fs::exists(root / "PackageCache/HomePage/manifests/v1.json"));
  EXPECT_TRUE(fs::exists(root / "Texture/a.png"));
  EXPECT_FALSE(fs::exists(root / "PackageCache/HomePage/manifests/v2.json.tmp"));
  EXPECT_FALSE(fs::exists(root / "Texture/b.png.tmp-99-3"));
  EXPECT_FALSE(fs::exists(root / "Texture/c.mp4.part-99-4"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace engine
