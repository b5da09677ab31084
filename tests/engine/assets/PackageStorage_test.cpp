// The package cache on disk: only files whose size and digest match become part of a version,
// identical files of an earlier version are reused, and another app version empties the cache.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "engine/assets/PackageStorage.h"
#include "engine/assets/Sha256.h"
#include "tests/support/AssetTestSupport.h"

namespace {
using assettest::TempDir;
using engine::ManifestFile;
using engine::PackageManifest;
using engine::PackageStorage;
using engine::PlayMode;

// The tests drive the disk cache directly, without a server: files are written to staging or into
// a version folder, and the storage decides what counts as present. Commit moves a staged file
// into its version only when size and digest match, and FindMissing compares a manifest with the
// disk. Other tests cover clearing on a new app version, the paths of the offline mode and a
// failed write. This helper builds the manifest entry that truthfully describes the given bytes.
ManifestFile FileOf(const std::string& name, const std::string& bytes) {
  return {name, bytes.size(), engine::Sha256::OfText(bytes)};
}

TEST(PackageStorage, CommitAcceptsOnlyTheManifestsBytes) {
  TempDir dir;
  PackageStorage storage("Pkg", PlayMode::Host, dir.Path(), "");
  ManifestFile good = FileOf("a/b.png", "hello");
  // The accepted case must come last: the cases share one target path, and a file committed
  // earlier would still be there when a refused case checks that none exists. "jello" has the five
  // bytes of "hello", so only the digest can refuse it, while "hell" is already too short.
  struct Case {
    const char* Why;
    std::string Staged;
    bool Accepted;
  } cases[] = {
      {"same size, other bytes", "jello", false},
      {"shorter", "hell", false},
      {"the file itself", "hello", true},
  };
  for (const auto& c : cases) {
    std::string staged = storage.StagingPath("v1", good.Name);
    assettest::WriteFile(staged, c.Staged);
    auto r = storage.Commit(staged, good, "v1");
    EXPECT_EQ(r.Ok(), c.Accepted) << c.Why;
    EXPECT_FALSE(assettest::Exists(staged)) << c.Why << ": the staged file never stays";
    EXPECT_EQ(assettest::Exists(storage.FilePath("v1", good.Name)), c.Accepted) << c.Why;
  }
  EXPECT_EQ(assettest::ReadFile(storage.FilePath("v1", good.Name)), "hello");
}

TEST(PackageStorage, FindMissingReusesIdenticalFilesOfEarlierVersions) {
  TempDir dir;
  PackageStorage storage("Pkg", PlayMode::Host, dir.Path(), "");
  PackageManifest v1{
      "Pkg", "v1", "Assets/HotUpdate", {FileOf("same.png", "same"), FileOf("old.txt", "old")}};
  // The first version is laid out as a finished download would leave it, with its manifest in the
  // cache and both files in its folder.
  ASSERT_TRUE(storage.WriteCachedManifest("v1", v1.ToJson()));
  assettest::WriteFile(storage.FilePath("v1", "same.png"), "same");
  assettest::WriteFile(storage.FilePath("v1", "old.txt"), "old");
  // "old" and "new" are equally long, so the change shows only in the digest.
  PackageManifest v2{
      "Pkg", "v2", "Assets/HotUpdate", {FileOf("same.png", "same"), FileOf("old.txt", "new")}};
  auto missing = storage.FindMissing(v2);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].Name, "old.txt") << "a changed file is downloaded";
  // FindMissing does more than look: by the time it returns, the identical file also stands in the
  // folder of v2.
  EXPECT_EQ(assettest::ReadFile(storage.FilePath("v2", "same.png")), "same");
  EXPECT_EQ(assettest::ReadFile(storage.FilePath("v1", "old.txt")), "old") << "v1 stays complete";
  EXPECT_TRUE(storage.FindMissing(v1).empty());
}

TEST(PackageStorage, AnotherAppVersionClearsTheCache) {
  TempDir dir;
  auto first = PackageStorage::ClearIfAppVersionChanged(dir.Path(), "1.0.0");
  ASSERT_TRUE(first);
  assettest::WriteFile(dir / "Pkg/manifests/v1.json", "{}");
  auto same = PackageStorage::ClearIfAppVersionChanged(dir.Path(), "1.0.0");
  ASSERT_TRUE(same);
  // The result carries two answers: whether the call worked, and as its value whether the cache
  // was cleared.
  EXPECT_FALSE(same.Value());
  EXPECT_TRUE(assettest::Exists(dir / "Pkg/manifests/v1.json"));
  auto upgraded = PackageStorage::ClearIfAppVersionChanged(dir.Path(), "1.0.1");
  ASSERT_TRUE(upgraded);
  EXPECT_TRUE(upgraded.Value());
  EXPECT_FALSE(assettest::Exists(dir / "Pkg/manifests/v1.json"));
}

TEST(PackageStorage, OfflineFilesComeFromTheBuiltInTree) {
  TempDir dir;
  // The offline mode splits its places: files are read from the built-in tree, while manifests
  // still go to the cache.
  PackageStorage storage("Pkg", PlayMode::Offline, dir / "cache", dir / "builtin/Pkg");
  EXPECT_EQ(storage.FilePath("v1", "a.png"), dir / "builtin/Pkg/v1/a.png");
  EXPECT_EQ(storage.ManifestPath("v1"), dir / "cache/Pkg/manifests/v1.json");
  ASSERT_TRUE(storage.ClearFiles()) << "built-in files are never deleted";
}

// A disk that fills up in the middle of a write: the file size limit makes writes past 1 KiB
// fail as a full disk does.
TEST(PackageStorage, AWriteThatRunsOutOfSpaceLeavesNoHalfWrittenFile) {
  TempDir dir;
  PackageStorage storage("Pkg", PlayMode::Host, dir.Path(), "");
  // The limit applies to the whole process, so the old one is kept and put back for the tests that
  // follow.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error that
  // the storage can handle.
  auto* oldSignal = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. A lowered hard limit could not be raised again without
  // privileges.
  rlimit small{1024, old.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  auto written = storage.WriteCachedManifest("v1", std::string(64 * 1024, 'x'));
  // The limit is restored before the checks, since output that the test run itself writes to files
  // would fall under it too.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(written);
  // Folders created on the way may remain; a regular file would be the remains of the write.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
    EXPECT_FALSE(e.is_regular_file()) << e.path() << " stayed after the failed write";
}

}  // namespace
