// Asset fields of a content package's scene: pictures, sounds, texts and data are looked up in the
// scene's package first, then in the built-in folders; prefab placements beside the placing file,
// then in the package, then in the built-in content; built-in data assets may be text files.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/assets/DataAssets.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClipField.h"
#include "engine/media/AudioLibrary.h"
#include "engine/media/SpriteField.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/SceneReader.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace engine;

namespace {

// Test component with one field for each kind of asset a scene can name. Probe loads it through a
// scene and reports which field got a value, so the tests see what the scene reader resolved
// rather than calling the libraries directly.
struct AssetHolder : Component {
  SpriteRef Picture;
  AudioClipRef Sound;
  TextAssetRef Words;
  DataAssetRef Data;
};
// The strings are the keys the test scenes use, and the error test looks for "AssetHolder." in the
// messages, so renaming the type or a field means changing the JSON in the cases as well.
LUMI_COMPONENT(AssetHolder) {
  t.Field("Picture", &AssetHolder::Picture);
  t.Field("Sound", &AssetHolder::Sound);
  t.Field("Words", &AssetHolder::Words);
  t.Field("Data", &AssetHolder::Data);
}

// A mono 16-bit WAV of `seconds` of silence at 44100 Hz.
std::vector<uint8_t> Wav(double seconds) {
  // Rounds to whole sample frames: 0.25 s gives 11025 frames and 22050 data bytes, 0.5 s gives
  // 22050 frames and 44100 bytes.
  uint32_t frames = static_cast<uint32_t>(std::lround(seconds * 44100));
  uint32_t dataBytes = frames * 2;
  // The header takes 44 bytes and the samples follow. They are never written, because zero is
  // silence in signed 16-bit audio.
  std::vector<uint8_t> b(44 + dataBytes, 0);
  // Copies in the host's byte order, which is the little-endian order WAV wants only on a
  // little-endian machine.
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  std::memcpy(&b[0], "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the samples, so
  // 22086 for the 0.25 s file.
  put32(4, 36 + dataBytes);
  std::memcpy(&b[8], "WAVEfmt ", 8);
  // A 16-byte format block: PCM, one channel, 44100 frames a second. The two fields after the rate
  // follow from it: 2 bytes per frame, hence 88200 bytes per second. Change the channels or the
  // sample width and all of them must change together.
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, 44100);
  put32(28, 88200);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&b[36], "data", 4);
  put32(40, dataBytes);
  return b;
}

// Fixture that puts files of the same relative path into a package tree and a built-in tree, each
// with different content, so the loaded value itself tells which tree it came from.
class PackageAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders come first, since IMG_SavePNG does not create missing ones.
    for (auto d :
         {"builtin/pics", "builtin/sounds", "content/texts", "content/prefabs", "content/DataAsset",
          "package/pics", "package/sounds", "package/texts", "package/Native", "scenes"})
      std::filesystem::create_directories(_dir.File(d));
    // The picture's size marks its origin: 10 is built in, 20 is from the package, and 30 exists
    // only among the built-in files, to show the fallback.
    SavePng("builtin/pics/same.png", 10);
    SavePng("builtin/pics/builtin_only.png", 30);
    SavePng("package/pics/same.png", 20);
    // Length plays the same part for sounds: 0.5 s is built in, 0.25 s is from the package.
    mediatest::WriteBytes(_dir.File("builtin/sounds/same.wav"), Wav(0.5));
    mediatest::WriteBytes(_dir.File("package/sounds/same.wav"), Wav(0.25));
    Write("content/texts/same.txt", "built-in");
    Write("package/texts/same.txt", "package");
    Write("content/texts/same.json", R"({"from": "built-in"})");
    Write("package/texts/same.json", R"({"from": "package"})");
    Write("package/texts/bad.json", "not json");
    Write("scenes/beside.prefab.json", R"({"name": "Beside"})");
    // Has the same file name as the built-in shared prefab below but another object name, so a
    // test can tell which file was built.
    Write("scenes/shared.prefab.json", R"({"name": "BesideWins"})");
    Write("package/Native/Part.prefab.json", R"({"name": "Part"})");
    Write("content/prefabs/shared.prefab.json", R"({"name": "Shared"})");
    // Valid content without the .prefab.json ending, so a refusal can only be about the file's
    // name.
    Write("content/prefabs/Plain.json", R"({"name": "Plain"})");
    // Pictures and sounds are expected under "builtin", while texts, data and prefabs come from
    // "content" through the resource_dir setting.
    SpriteLibrary::SetRoot(_dir.File("builtin"));
    // Must be read before the setting is replaced, or TearDown would put the temporary folder back
    // instead of the earlier path.
    _resourcesBefore = Application::ResourcePath();
    Settings::Instance().Set("resource_dir", _dir.File("content"));
  }
  void TearDown() override {
    // The sprite root and the settings outlive the fixture, so both are put back for the tests
    // that run later in this program.
    SpriteLibrary::SetRoot(SpriteLibrary::DefaultRoot());
    Settings::Instance().Set("resource_dir", _resourcesBefore);
  }
  void SavePng(const std::string& rel, int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 47, 128, 237, 255));
    // A failed assertion leaves only this helper. SetUp carries on, but GoogleTest then does not
    // run the test body.
    ASSERT_EQ(IMG_SavePNG(s, _dir.File(rel).c_str()), 0);
    SDL_FreeSurface(s);
  }
  void Write(const std::string& rel, const std::string& text) {
    mediatest::WriteBytes(_dir.File(rel), std::vector<uint8_t>(text.begin(), text.end()));
  }
  // Reads a scene of one object with the given components, as a scene of the package (or not).
  SceneLoadReport Read(const std::string& objects, bool inPackage) {
    // `objects` is the text of a whole JSON array; the surrounding object is closed here.
    auto data = nlohmann::json::parse(R"({"scene": "S", "objects": )" + objects + "}");
    // Without a package the list of roots stays empty, which leaves only the built-in folders for
    // asset fields.
    std::vector<std::string> roots;
    if (inPackage) roots.push_back(_dir.File("package"));
    // The scenes folder is where prefabs "beside" the scene are looked for. No S.scene.json is
    // ever written; the name is only passed along.
    return SceneReader::ReadJson(data, "S.scene.json", _dir.File("scenes"), roots);
  }
  // What the holder got from one field, as text: "20x20", "0.25 s", the text, data["from"].
  std::string Probe(const std::string& field, bool inPackage, std::string* error) {
    // `field` is a fragment such as "Picture": "pics/same.png", spliced in after the component's
    // type.
    auto r = Read(R"([{"name": "H", "components": [{"type": "AssetHolder", )" + field + "}]}]",
                  inPackage);
    // Only the first error is passed on. The empty result differs from "nothing", which means that
    // the scene loaded and the field stayed unset.
    if (!r.Errors.empty()) {
      *error = r.Errors[0];
      return "";
    }
    auto* h = r.Built->Find("H")->GetComponent<AssetHolder>();
    // Each caller sets a single field, so the order of these checks does not matter. With two
    // fields set, the first one checked would hide the other.
    if (h->Picture)
      return std::to_string(static_cast<int>(h->Picture->Size().x)) + "x" +
             std::to_string(static_cast<int>(h->Picture->Size().y));
    if (h->Sound) {
      char b[32];
      std::snprintf(b, sizeof b, "%.2f s", h->Sound->Length());
      return b;
    }
    if (h->Words) return h->Words->Text;
    if (h->Data) return h->Data->Data.value("from", "");
    return "nothing";
  }

  mediatest::TempDir _dir;
  std::string _resourcesBefore;
};

}  // namespace

// Runs the same relative path with and without the package, one after the other in one process, so
// a cache keyed by the relative path alone would give the second case the wrong file.
TEST_F(PackageAssetsTest, FieldsPreferThePackageThenTheBuiltInFolder) {
  struct Case {
    std::string field;
    bool inPackage;
    std::string expected;
  } cases[] = {
      // The same path from the package and from the built-in folder gives each its own file,
      // whichever was cached first.
      {R"("Picture": "pics/same.png")", true, "20x20"},
      {R"("Picture": "pics/same.png")", false, "10x10"},
      {R"("Picture": "pics/builtin_only.png")", true, "30x30"},
      {R"("Sound": "sounds/same.wav")", true, "0.25 s"},
      {R"("Sound": "sounds/same.wav")", false, "0.50 s"},
      {R"("Words": "texts/same.txt")", true, "package"},
      {R"("Words": "texts/same.txt")", false, "built-in"},
      {R"("Data": "texts/same.json")", true, "package"},
      {R"("Data": "texts/same.json")", false, "built-in"},
      {R"("Words": null)", true, "nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field + (c.inPackage ? " in the package" : " built in"));
    std::string error;
    // Probe has run by the time `error` is streamed, so a failure shows the reader's own message.
    EXPECT_EQ(Probe(c.field, c.inPackage, &error), c.expected) << error;
  }
}

// The first picture path leads from the built-in root to a file that does exist, so its refusal
// has to come from the form of the path and not from a missing file.
TEST_F(PackageAssetsTest, BadAssetPathsAreReportedWithTheField) {
  struct Case {
    std::string field, expected;
  } cases[] = {
      {R"("Picture": "../package/pics/same.png")", "is not a relative resource path"},
      {R"("Sound": "/etc/passwd")", "is not a relative resource path"},
      {R"("Words": "texts/../../secret.txt")", "is not a relative asset path"},
      {R"("Words": "texts/missing.txt")", "cannot open"},
      {R"("Data": "texts/bad.json")", "is not valid JSON"},
      {R"("Data": 3)", "expected a data asset path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    std::string error;
    // The returned text is of no interest here. If the reader reports nothing, `error` stays empty
    // and both searches below fail.
    Probe(c.field, true, &error);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("AssetHolder."), std::string::npos) << "names the field: " << error;
  }
}

// An empty `error` marks a case that must build. Prefab paths may climb with "..", unlike asset
// fields: "../content/prefabs/shared.prefab.json" is followed from the scenes folder.
TEST_F(PackageAssetsTest, PrefabsResolveBesideThenInThePackageThenInTheBuiltInContent) {
  struct Case {
    std::string prefab;
    bool inPackage;
    std::string builtName, error;
  } cases[] = {
      {"beside.prefab.json", true, "Beside", ""},
      {"shared.prefab.json", true, "BesideWins", ""},
      {"Native/Part.prefab.json", true, "Part", ""},
      {"Native/Part.prefab.json", false, "", "is neither beside"},
      {"prefabs/shared.prefab.json", false, "Shared", ""},
      {"../content/prefabs/shared.prefab.json", false, "Shared", ""},
      {"prefabs/Plain.json", true, "", "named *.prefab.json"},
      {"/etc/x.prefab.json", true, "", "is not a relative path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefab);
    // The object gives no name of its own, so the name searched for below comes from the prefab
    // file.
    auto r = Read(R"([{"prefab": ")" + c.prefab + R"("}])", c.inPackage);
    if (c.error.empty()) {
      // Errors[0] is evaluated only when the assertion fails, and then the list has an entry.
      ASSERT_TRUE(r.Errors.empty()) << r.Errors[0];
      EXPECT_NE(r.Built->Find(c.builtName), nullptr);
    } else {
      ASSERT_EQ(r.Errors.size(), 1u);
      EXPECT_NE(r.Errors[0].find(c.error), std::string::npos) << r.Errors[0];
    }
  }
}

TEST_F(PackageAssetsTest, TheCheckSeesThePackageSourceAndItsGeneratedMedia) {
  // The package root is the folder directly under "packages", however deep the scene lies. A scene
  // outside "packages", or loose in it, has none.
  EXPECT_EQ(SceneReader::SourcePackageRoot("/src/content/packages/Home/Native/Nat_0/H.scene.json"),
            "/src/content/packages/Home");
  EXPECT_EQ(SceneReader::SourcePackageRoot("/src/content/scenes/Init.scene.json"), "");
  EXPECT_EQ(SceneReader::SourcePackageRoot("/src/content/packages/Loose.scene.json"), "");

  // The media tree repeats the package's name and inner path: Native/Home/made.png of package Home
  // is expected at media/Home/Native/Home/made.png.
  std::filesystem::create_directories(_dir.File("src/packages/Home/Native/Home"));
  std::filesystem::create_directories(_dir.File("media/Home/Native/Home"));
  std::string scene = _dir.File("src/packages/Home/Native/Home/Home.scene.json");
  Write("src/packages/Home/Native/Home/Home.scene.json",
        R"({"objects": [{"name": "H", "components": [{"type": "AssetHolder",
            "Picture": "Native/Home/made.png", "Words": "Native/Home/words.txt"}]}]})");
  // Present from the start, so the first check has exactly one thing to report, the picture.
  Write("src/packages/Home/Native/Home/words.txt", "你好");
  auto without = SceneReader::Check({scene});
  ASSERT_EQ(without.size(), 1u) << "the generated picture is not there yet";
  EXPECT_NE(without[0].find("Native/Home/made.png"), std::string::npos) << without[0];
  SavePng("media/Home/Native/Home/made.png", 8);
  // The scene is unchanged; the new picture and the media folder passed here are what make the
  // error go away.
  auto with = SceneReader::Check({scene}, _dir.File("media"));
  EXPECT_TRUE(with.empty()) << with[0];
}

TEST_F(PackageAssetsTest, BuiltInDataAssetsMayBeTextLists) {
  // Mixes CRLF and LF and ends with a line break. Lines() must drop the carriage return and add no
  // empty last entry.
  Write("content/DataAsset/Names.txt", "小明\r\n小红\n");
  Write("content/DataAsset/Table.json", "{}");
  // Data assets are named without their ending: Names is found as .txt and counts as text, Table
  // is found as .json and does not.
  EXPECT_TRUE(DataAssets::Exists("DataAsset/Names"));
  EXPECT_TRUE(DataAssets::IsText("DataAsset/Names"));
  EXPECT_FALSE(DataAssets::IsText("DataAsset/Table"));
  auto text = DataAssets::LoadText("DataAsset/Names");
  ASSERT_TRUE(text) << text.ErrorText();
  TextAsset asset{"DataAsset/Names", text.Value()};
  EXPECT_EQ(asset.Lines(), (std::vector<std::string>{"小明", "小红"}));
  // SetUp leaves this folder empty, so the list holds just the two files written above, both
  // without their endings.
  EXPECT_EQ(DataAssets::List("DataAsset"),
            (std::vector<std::string>{"DataAsset/Names", "DataAsset/Table"}));
  EXPECT_FALSE(DataAssets::LoadText("DataAsset/../Names"));
}
