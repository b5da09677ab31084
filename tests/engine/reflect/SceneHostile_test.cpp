// Damaged and hostile scene files: nesting far past any real scene, values of the wrong type or
// out of range, and bytes after the data. Each is an error that names the file and object, never
// a crash, and the check and the load come to the same verdict.
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <fstream>

#include "engine/reflect/SceneReader.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Base folder for the reads below. Relative prefab names such as oddnames.prefab.json are looked
// up from here.
const std::string kFixtures = buildpaths::TestDir() + "/engine/reflect/fixtures";

// {"objects": [{"name": "C", "children": [{"name": "C", "children": [... levels deep ...]}]}]}
std::string NestedChildren(int levels) {
  // The count is the number of objects on the path: 2 gives an object C whose only child is a C
  // with an empty child list.
  std::string text = R"({"objects": [)";
  // Plain loops, so the helper itself can write 10000 levels without using up the stack.
  for (int i = 0; i < levels; ++i) text += R"({"name": "C", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// One object with an unknown key that holds `levels` nested objects.
std::string NestedUnknownKey(int levels) {
  // With 2 levels the value of "extra" is {"k": {"k": 1}}. The scene has a single object here, so
  // a limit on object depth alone would not notice this nesting.
  std::string text = R"({"objects": [{"name": "A", "extra": )";
  for (int i = 0; i < levels; ++i) text += R"({"k": )";
  text += "1";
  for (int i = 0; i < levels; ++i) text += "}";
  return text + "}]}";
}

// Joins the errors so that a test can look for a text in any of them and print the whole list when
// it is missing.
std::string AllErrors(const std::vector<std::string>& errors) {
  std::string all;
  for (auto& e : errors) all += e + "\n";
  return all;
}

class SceneHostileTest : public EngineFixture {
 protected:
  // Hands over raw text and not parsed JSON, so syntax errors, depth and trailing bytes all reach
  // the reader. Errors carry the name given here.
  SceneLoadReport Read(const std::string& text) {
    return SceneReader::ReadText(text, "test.scene.json", kFixtures);
  }
  // The check's verdict on the same bytes, through a file as `--check-scene` reads it.
  std::vector<std::string> CheckBytes(const std::string& text) {
    // The file has another name than the one Read passes, so tests compare only whether there are
    // errors, or how many, and not their text.
    std::string path = ::testing::TempDir() + "/hostile.scene.json";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Check opens the file. Binary mode keeps NUL bytes and line ends as they are.
    std::ofstream(path, std::ios::binary) << text;
    auto errors = SceneReader::Check({path});
    std::filesystem::remove(path);
    return errors;
  }
};

TEST_F(SceneHostileTest, DeepNestingIsRefusedWithFileAndObjectPathByCheckAndLoad) {
  struct Case {
    std::string text;
    std::string expected;  // a part of one error
  };
  // Two kinds of depth: objects inside objects, and plain JSON values under one unknown key. The
  // last two cases read the same text, because the report must both name the key and say that it
  // is nested too deep.
  std::vector<Case> cases = {
      {NestedChildren(10000), "test.scene.json: C/C/C/C/C/C/C/C"},
      {NestedChildren(SceneReader::MaxObjectDepth + 1), "objects nest deeper than"},
      {NestedUnknownKey(100000), "test.scene.json: A: unknown key \"extra\""},
      {NestedUnknownKey(100000), "nested deeper than"},
  };
  for (auto& c : cases) {
    // The longest text has about 700000 characters, so the trace shows only its start.
    SCOPED_TRACE(c.text.substr(0, 60));
    auto r = Read(c.text);
    EXPECT_FALSE(r.Built) << "a file nested this deep is refused";
    EXPECT_NE(AllErrors(r.Errors).find(c.expected), std::string::npos) << AllErrors(r.Errors);
    EXPECT_FALSE(CheckBytes(c.text).empty()) << "the check refuses what the load refuses";
  }
  // Together with the case of MaxObjectDepth + 1 above this pins the limit exactly: one level more
  // is refused, this one loads without an error.
  auto deepest = Read(NestedChildren(SceneReader::MaxObjectDepth));
  EXPECT_TRUE(deepest.Errors.empty()) << AllErrors(deepest.Errors);
  ASSERT_TRUE(deepest.Built) << "the deepest allowed nesting still loads";
  EXPECT_TRUE(CheckBytes(NestedChildren(SceneReader::MaxObjectDepth)).empty());
}

// Unlike the nesting cases, a bad value costs only itself: the error is recorded and the scene is
// still built.
TEST_F(SceneHostileTest, WrongTypesAndRangesAreErrorsWithFileAndPathAndLoadingGoesOn) {
  struct Case {
    const char* json;
    const char* expected;  // a part of one error
  };
  // The large numbers are valid JSON that fits a double and fails only on conversion: 1e39 is
  // above the largest float, about 3.4e38, and 99999999999 is above the largest 32-bit int,
  // 2147483647. Probe is the component registered in SceneReader_test.cpp, so these cases need
  // that registration in the same test program.
  std::vector<Case> cases = {
      {R"({"scene": 1, "objects": [{"name": "A"}]})", "test.scene.json: \"scene\" must be a text"},
      {R"({"objects": [{"name": "A", "rect": {"Size": [1e39, 10]}}]})",
       "test.scene.json: A: rect Size must be [x, y]"},
      {R"({"objects": [{"name": "A", "rect": {"Rotation": -1e300}}]})", "A: rect Rotation"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Image", "Color": [1, "x", null]}]}]})",
       "A (Image.Color): expected a colour"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Image", "Color": [1, 2]}]}]})",
       "A (Image.Color): expected a colour"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Image", "FillAmount": 1e39}]}]})",
       "A (Image.FillAmount): expected a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "Count": 99999999999}]}]})",
       "A (Probe.Count): expected a whole number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Image", "Type": 77}]}]})",
       "A (Image.Type): unknown value 77"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "OnFire": [{"target": "A", "handler": "HearInt", "arg": 99999999999}]}]}]})",
       "argument of \"HearInt\" must be int"},
      {R"({"objects": [{"name": "A", "__baseDir": 1}]})", "test.scene.json: A:"},
      {R"({"objects": [{"name": "A", "__prefabRoot": "yes"}]})", "test.scene.json: A:"},
      {R"({"objects": [{"name": "A", "children": [{"prefab": "oddnames.prefab.json", "overrides": {"Kid": {"active": false}}}]}]})",
       "test.scene.json: A/Odd"},
      {R"({"objects": [{"name": "A", "children": [{"prefab": "oddnames.prefab.json", "components": [{"type": "Image"}]}]}]})",
       "test.scene.json: A/Odd"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto r = Read(c.json);
    // One fault may give several errors here, so the test asks for at least one and then searches
    // all of them.
    ASSERT_FALSE(r.Errors.empty());
    EXPECT_NE(AllErrors(r.Errors).find(c.expected), std::string::npos) << AllErrors(r.Errors);
    EXPECT_TRUE(r.Built) << "the rest of the scene is still built";
    EXPECT_FALSE(CheckBytes(c.json).empty());
  }
}

TEST_F(SceneHostileTest, NumbersBeyondEveryRangeAreReportedNotThrown) {
  // 1e309 does not fit a double: the JSON reader itself gives up on it.
  auto r = Read(R"({"objects": [{"name": "A", "rect": {"Size": [1e309, 10]}}]})");
  // A double ends near 1.8e308, so the parse fails as a whole. No object exists yet at that point,
  // which is why nothing is built and the single error names only the file.
  EXPECT_FALSE(r.Built);
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_NE(r.Errors[0].find("test.scene.json: not valid JSON"), std::string::npos) << r.Errors[0];
  EXPECT_EQ(CheckBytes(R"({"objects": [{"rect": {"Size": [1e309, 10]}}]})").size(), 1u);
}

TEST_F(SceneHostileTest, BytesAfterTheSceneAreRefused) {
  const std::string valid = R"({"objects": [{"name": "A"}]})";
  // The explicit lengths keep the NUL bytes. Built from the bare literal, the first two tails
  // would be empty and the test would read the valid scene. The tail "{}" is valid JSON by itself,
  // but it is a second value after the first.
  for (const std::string& tail :
       {std::string("\0garbage", 8), std::string("\0", 1), std::string(" x"), std::string("{}")}) {
    SCOPED_TRACE(tail);
    auto r = Read(valid + tail);
    EXPECT_FALSE(r.Built);
    ASSERT_FALSE(r.Errors.empty());
    EXPECT_NE(r.Errors[0].find("test.scene.json"), std::string::npos) << r.Errors[0];
    EXPECT_FALSE(CheckBytes(valid + tail).empty());
  }
  auto spaced = Read(valid + " \n\t\n");
  EXPECT_TRUE(spaced.Built) << "white space after the data is no damage";
  EXPECT_TRUE(spaced.Errors.empty()) << AllErrors(spaced.Errors);
}

TEST_F(SceneHostileTest, APrefabThatIsNoPlainFileOrTooLargeIsRefusedAtOnce) {
  // This device never reaches an end, so a reader that tried to take in the whole file first would
  // not come back.
  auto endless = Read(R"({"objects": [{"name": "A", "children": [{"prefab": "/dev/zero"}]}]})");
  ASSERT_FALSE(endless.Errors.empty());
  EXPECT_NE(AllErrors(endless.Errors).find("/dev/zero"), std::string::npos)
      << AllErrors(endless.Errors);

  std::string folder = ::testing::TempDir() + "/big-prefab";
  std::filesystem::create_directories(folder);
  {
    // The block closes the stream, so the file is complete before the scene that places it is
    // read.
    std::ofstream big(folder + "/big.prefab.json", std::ios::binary);
    // The comment text alone is MaxFileBytes long. The JSON around it adds 30 bytes, so the file
    // is valid and just over the limit.
    big << R"({"name": "Big", "comment": ")" << std::string(SceneReader::MaxFileBytes, 'x') << "\"}";
  }
  // The temporary folder takes the place of the fixtures as base folder, so the prefab's plain
  // name is found there.
  auto r = SceneReader::ReadText(R"({"objects": [{"name": "A", "children": [{"prefab": "big.prefab.json"}]}]})",
                                 "test.scene.json", folder);
  // Removed before the checks, because a failing ASSERT returns at once and would leave the large
  // file behind.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(r.Errors.size(), 1u) << AllErrors(r.Errors);
  EXPECT_NE(r.Errors[0].find("big.prefab.json: larger than"), std::string::npos) << r.Errors[0];
  EXPECT_TRUE(r.Built) << "the placing scene loads on without it";
}

}  // namespace
}  // namespace engine
