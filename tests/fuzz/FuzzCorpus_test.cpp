// Every committed fuzz input (tests/fuzz/<target>/corpus and the crashes found, in
// tests/fuzz/<target>/crashes) through the entry function of its target, under the sanitizers of
// the test build: the inputs that once broke a reader stay as regression cases.
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/FuzzEntries.h"

namespace {
namespace fs = std::filesystem;

struct Target {
  const char* Name;
  int (*Entry)(const uint8_t*, size_t);
};

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

std::vector<fs::path> Inputs(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST_P(FuzzCorpus, EveryCommittedInputPassesItsReader) {
  const fs::path root = fs::path(buildpaths::TestDir()) / "fuzz" / GetParam().Name;
  auto corpus = Inputs(root / "corpus");
  ASSERT_FALSE(corpus.empty()) << "no corpus in " << (root / "corpus");
  auto crashes = Inputs(root / "crashes");
  corpus.insert(corpus.end(), crashes.begin(), crashes.end());
  for (const auto& file : corpus) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(GetParam().Entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpus,
                         ::testing::Values(Target{"scene", fuzz::SceneReader},
                                           Target{"manifest", fuzz::ManifestReader},
                                           Target{"reply", fuzz::ReplyReader}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
