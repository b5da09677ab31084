// Package formats: which names may become paths, manifests that are accepted or refused whole,
// and the layout the builder writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/PackageBuilder.h"
#include "engine/assets/PackageManifest.h"
#include "engine/assets/PackageNames.h"
#include "engine/assets/Sha256.h"
#include "tests/support/AssetTestSupport.h"

namespace {
using assettest::TempDir;
using engine::PackageManifest;
using engine::PackageNames;

// The tests follow a package from its names to its published folder. Name checks decide what may
// become a path or a token, and the manifest parser refuses a text as a whole when one entry
// breaks the rules. The builder turns a source folder into a version folder, a manifest and a
// version file, and the tests read these back from disk, partly through the same parser. This
// digest has the right length and alphabet but belongs to no particular content, which is enough
// for parsing.
const std::string kDigest(64, 'a');

// The string with a zero byte is built with an explicit length of 3, because a plain literal would
// end at that byte and arrive as the harmless name "a". The last two cases cover size: a name of
// 121 characters and one of nine segments are refused.
TEST(PackageNames, FileNamesStayInsideThePackage) {
  struct Case {
    std::string Name;
    bool Safe;
  } cases[] = {
      {"a.png", true},
      {"Native/Nat_0/HomePage/HomePage.scene.json", true},
      {"图片/一.png", true},
      {"a b/c?v=2.png", true},
      {"", false},
      {"/etc/passwd", false},
      {"../x.png", false},
      {"a/../../x", false},
      {"a/./b", false},
      {"a//b", false},
      {"a/", false},
      {"a\\b.png", false},
      {std::string("a\0b", 3), false},
      {"a\nb", false},
      {std::string(121, 'x'), false},
      {"1/2/3/4/5/6/7/8/9", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PackageNames::IsSafeFileName(c.Name), c.Safe) << "name: " << c.Name;
}

// A token becomes a single path segment, so separators and the dot names are refused. Spaces,
// characters outside ASCII and a text of 65 characters are refused as well, although file names
// may hold the first two.
TEST(PackageNames, VersionsAndPackagesAreSingleTokens) {
  EXPECT_TRUE(PackageNames::IsSafeToken("99Multiplication"));
  EXPECT_TRUE(PackageNames::IsSafeToken("1.0.2-rc_1"));
  for (const std::string& bad :
       std::vector<std::string>{"", ".", "..", "a/b", "a b", "版本", "x\\y", std::string(65, 'v')})
    EXPECT_FALSE(PackageNames::IsSafeToken(bad)) << bad;
}

// Slashes stay as separators while the text between them is escaped. A raw # would start the
// fragment of an address and cut the name short, so it becomes %23.
TEST(PackageNames, AddressesEscapeEachSegment) {
  EXPECT_EQ(PackageNames::EscapePath("a b/c#d.png"), "a%20b/c%23d.png");
  EXPECT_EQ(PackageNames::EscapePath("Native/x.json"), "Native/x.json");
}

// The entries are pasted in unchecked, so a case can join several with a comma or pass broken
// ones.
std::string ManifestText(const std::string& files, const std::string& version = "v1") {
  return R"({"format": 1, "package": "Pkg", "version": ")" + version + R"(", "files": [)" + files +
         "]}";
}
// The size is text and goes in without quotes, which lets a case write a number such as -1 that an
// unsigned parameter could not carry.
std::string Entry(const std::string& name, const std::string& size = "3",
                  const std::string& digest = kDigest) {
  return R"({"name": ")" + name + R"(", "size": )" + size + R"(, "sha256": ")" + digest + R"("})";
}

TEST(PackageManifest, ReadsWhatItWritesSortedByName) {
  // The entries arrive in the wrong order, so finding a.json first shows the sorting. Their sizes,
  // 3 by default and 10, give the total of 13.
  auto m = PackageManifest::Parse(ManifestText(Entry("b/2.png") + "," + Entry("a.json", "10")),
                                  "Pkg", "v1");
  ASSERT_TRUE(m) << m.ErrorText();
  ASSERT_EQ(m.Value().Files.size(), 2u);
  EXPECT_EQ(m.Value().Files[0].Name, "a.json");
  EXPECT_EQ(m.Value().TotalBytes(), 13u);
  // The text names no address root, so this is the default.
  EXPECT_EQ(m.Value().AddressRoot, "Assets/HotUpdate");
  // With no expected package or version passed, Parse takes whatever names the text carries.
  auto again = PackageManifest::Parse(m.Value().ToJson());
  ASSERT_TRUE(again) << again.ErrorText();
  EXPECT_EQ(again.Value().Files[1].Name, "b/2.png");
  // FindByLocation strips the address root and returns a pointer into the manifest's own Files, so
  // the pointer must not outlive the manifest or a change to that vector.
  EXPECT_EQ(again.Value().FindByLocation("Assets/HotUpdate/b/2.png"), &again.Value().Files[1]);
  EXPECT_EQ(again.Value().FindByLocation("Assets/Other/b/2.png"), nullptr);
}

// In the first case a good entry stands before the bad one, so a parser that kept the good part
// would be noticed. The backslash case passes two layers of escaping: the C++ literal yields two
// backslashes, which JSON reads as one.
TEST(PackageManifest, OneBadEntryRefusesTheWholeManifest) {
  struct Case {
    const char* Why;
    std::string Text;
  } cases[] = {
      {"climbs out", ManifestText(Entry("a.png") + "," + Entry("../../home/x"))},
      {"absolute", ManifestText(Entry("/tmp/x"))},
      {"backslash", ManifestText(Entry("a\\\\b"))},
      {"listed twice", ManifestText(Entry("a.png") + "," + Entry("a.png"))},
      {"negative size", ManifestText(Entry("a.png", "-1"))},
      {"short digest", ManifestText(Entry("a.png", "3", "abc"))},
      {"upper-case digest", ManifestText(Entry("a.png", "3", std::string(64, 'A')))},
      {"version with a separator", ManifestText(Entry("a.png"), "../v1")},
      {"not JSON", "{\"format\": 1,"},
      {"no file list", R"({"format": 1, "package": "Pkg", "version": "v1"})"},
      {"unknown format", R"({"format": 2, "package": "Pkg", "version": "v1", "files": []})"},
  };
  for (const auto& c : cases) EXPECT_FALSE(PackageManifest::Parse(c.Text)) << c.Why;
  // The text is valid here and parses on its own; the mismatch with the expected package or
  // version is what refuses it.
  EXPECT_FALSE(PackageManifest::Parse(ManifestText(Entry("a.png")), "Other")) << "another package";
  EXPECT_FALSE(PackageManifest::Parse(ManifestText(Entry("a.png")), "Pkg", "v2"))
      << "another version";
}

TEST(PackageBuilder, PublishesFilesManifestAndVersion) {
  TempDir dir;
  std::string src = dir / "src", out = dir / "out";
  assettest::WritePackageSource(src, {{"Native/A/A.scene.json", "{}"},
                                      {"Native/A/pic.png", "png-bytes"},
                                      {".hidden", "x"},
                                      {"package.json", R"({"addressRoot": "Root"})"}});
  auto m = engine::PackageBuilder::Publish(src, "Pkg", out);
  ASSERT_TRUE(m) << m.ErrorText();
  const std::string v = m.Value().Version;
  EXPECT_EQ(v.size(), 12u);
  EXPECT_EQ(assettest::ReadFile(out + "/Pkg.version"), v + "\n");
  // The manifest is read back from disk, not taken from the returned value, so the file name and
  // the written text are checked along with the content.
  auto manifest =
      PackageManifest::Parse(assettest::ReadFile(out + "/Pkg_" + v + ".manifest.json"), "Pkg", v);
  ASSERT_TRUE(manifest) << manifest.ErrorText();
  ASSERT_EQ(manifest.Value().Files.size(), 2u) << "package.json and hidden files are not packed";
  EXPECT_EQ(manifest.Value().AddressRoot, "Root");
  EXPECT_EQ(assettest::ReadFile(out + "/" + v + "/Native/A/pic.png"), "png-bytes");
  EXPECT_EQ(manifest.Value().Find("Native/A/pic.png")->Sha256, engine::Sha256::OfText("png-bytes"));
}

TEST(PackageBuilder, VersionFollowsTheContentAndPruneDropsOldVersions) {
  TempDir dir;
  std::string src = dir / "src", out = dir / "out";
  assettest::WritePackageSource(src, {{"a.txt", "one"}});
  auto first = engine::PackageBuilder::Publish(src, "Pkg", out);
  // Publishing an unchanged source again must succeed over the existing output and give the same
  // version.
  auto same = engine::PackageBuilder::Publish(src, "Pkg", out);
  ASSERT_TRUE(first && same);
  EXPECT_EQ(first.Value().Version, same.Value().Version);
  // The new text has the same length as the old, so the version must depend on the bytes and not
  // on the size.
  assettest::WriteFile(src + "/a.txt", "two");
  // The empty version asks for one computed from the content, and true removes the older versions,
  // both folder and manifest.
  auto second = engine::PackageBuilder::Publish(src, "Pkg", out, "", true);
  ASSERT_TRUE(second);
  EXPECT_NE(second.Value().Version, first.Value().Version);
  EXPECT_FALSE(assettest::Exists(out + "/" + first.Value().Version));
  EXPECT_FALSE(assettest::Exists(out + "/Pkg_" + first.Value().Version + ".manifest.json"));
  EXPECT_EQ(assettest::ReadFile(out + "/" + second.Value().Version + "/a.txt"), "two");
  // A version passed by the caller is used as it stands, and the version file then points to it.
  auto named = engine::PackageBuilder::Publish(src, "Pkg", out, "7");
  ASSERT_TRUE(named);
  EXPECT_EQ(assettest::ReadFile(out + "/Pkg.version"), "7\n");
}

TEST(PackageBuilder, RefusesUnsafeSourceNames) {
  TempDir dir;
  // A backslash is an ordinary character in a POSIX file name, so such a file can exist on disk
  // and has to be refused when publishing.
  assettest::WritePackageSource(dir / "src", {{"bad\\name.png", "x"}});
  EXPECT_FALSE(engine::PackageBuilder::Publish(dir / "src", "Pkg", dir / "out"));
  EXPECT_FALSE(engine::PackageBuilder::Publish(dir / "src", "../Pkg", dir / "out"));
}

}  // namespace
