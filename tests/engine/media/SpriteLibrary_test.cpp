// Built-in sprites by resource path: sidecar borders, the cache, unsafe paths, scene fields.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/media/SpriteLibrary.h"
#include "engine/reflect/SceneReader.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace engine;

namespace {

// Smallest component with a sprite field; the scene test uses it to send paths and null through
// the scene reader and back.
struct SpriteHolder : Component {
  SpriteRef Sprite;
};
// "Sprite" is the key the test scene uses for this field.
LUMI_COMPONENT(SpriteHolder) {
  t.Field("Sprite", &SpriteHolder::Sprite);
}

// Fixture that points the sprite library at a temporary folder with three small pictures, two of
// them with a sidecar file, so that the results do not depend on the real built-in art.
class SpriteLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(_dir.File("ui"));
    SavePng("ui/button.png", 60, 40);
    SavePng("ui/plain.png", 10, 10);
    SavePng("ui/wide_border.png", 10, 10);
    // The sidecar is named after the whole picture file, ending included, plus ".json". The border
    // order is left, bottom, right, top, so the 8 here is the bottom and the 10 the top.
    WriteText("ui/button.png.json", R"({"border": [12, 8, 12, 10], "ppu": 200})");
    // Left and right together make 12, more than the picture's 10 pixels of width. The file is
    // valid JSON and fails only on that comparison.
    WriteText("ui/wide_border.png.json", R"({"border": [6, 0, 6, 0]})");
    SpriteLibrary::SetRoot(_dir.Path());
  }
  // The root is shared by the whole program and has to be put back for later tests.
  void TearDown() override { SpriteLibrary::SetRoot(SpriteLibrary::DefaultRoot()); }

  void SavePng(const std::string& rel, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 47, 128, 237, 255));
    ASSERT_EQ(IMG_SavePNG(s, _dir.File(rel).c_str()), 0);
    SDL_FreeSurface(s);
  }
  void WriteText(const std::string& rel, const std::string& text) {
    mediatest::WriteBytes(_dir.File(rel), std::vector<uint8_t>(text.begin(), text.end()));
  }

  mediatest::TempDir _dir;
};

}  // namespace

TEST_F(SpriteLibraryTest, LoadsPictureWithSidecarBordersAndCachesByPath) {
  auto r = SpriteLibrary::Load("ui/button.png");
  ASSERT_TRUE(r) << r.ErrorText();
  SpriteRef s = r.Value();
  EXPECT_EQ(s->Size(), Vec2(60, 40));
  EXPECT_EQ(s->Border.Left, 12);
  EXPECT_EQ(s->Border.Bottom, 8);
  EXPECT_EQ(s->Border.Right, 12);
  EXPECT_EQ(s->Border.Top, 10);
  EXPECT_EQ(s->PixelsPerUnit, 200);
  EXPECT_EQ(s->Name, "ui/button.png");
  ASSERT_TRUE(s->Tex);
  // Pixels are four bytes each, so index 2 is the blue of the first pixel, the 237 that SavePng
  // filled in.
  EXPECT_EQ(s->Tex->Pixels()[2], 237);

  // Counted after the first load, so an equal count later proves that the second load made no new
  // texture.
  const size_t live = Texture::LiveCount();
  auto again = SpriteLibrary::Load("ui/button.png");
  ASSERT_TRUE(again);
  EXPECT_EQ(again.Value(), s) << "the second load is the cached sprite";
  EXPECT_EQ(Texture::LiveCount(), live);

  // Has no sidecar, which shows the defaults: no border and 100 pixels per unit.
  auto plain = SpriteLibrary::Load("ui/plain.png");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain.Value()->Border.Left, 0);
  EXPECT_EQ(plain.Value()->PixelsPerUnit, 100);
}

// The texture can disappear in two ways, destroyed directly or through Clear. In both, the sprite
// object remains with the holder of the reference while its texture handle turns empty.
TEST_F(SpriteLibraryTest, ClearDestroysTexturesAndALostTextureIsReloaded) {
  SpriteRef first = SpriteLibrary::Load("ui/plain.png").Value();
  Texture::Destroy(first->Tex.Get());  // someone freed it behind the library's back
  // A cached sprite counts only while its texture lives. Otherwise the next Load would hand out a
  // sprite with nothing to draw.
  EXPECT_FALSE(SpriteLibrary::IsCached("ui/plain.png"));
  SpriteRef second = SpriteLibrary::Load("ui/plain.png").Value();
  EXPECT_NE(second, first);
  ASSERT_TRUE(second->Tex);

  // Clear destroys textures even while a reference such as `second` is still held, so whoever
  // keeps a sprite has to test its Tex.
  SpriteLibrary::Clear();
  EXPECT_FALSE(second->Tex) << "a cleared sprite's texture handle tests false";
  EXPECT_FALSE(SpriteLibrary::IsCached("ui/plain.png"));
}

TEST_F(SpriteLibraryTest, RefusesUnsafePathsMissingFilesAndBadSidecars) {
  WriteText("ui/bad_json.png.json", "{border: oops");
  WriteText("ui/bad_border.png.json", R"({"border": [1, 2, 3]})");
  WriteText("ui/negative.png.json", R"({"border": [-1, 0, 0, 0]})");
  WriteText("ui/bad_ppu.png.json", R"({"ppu": 0})");
  // The pictures themselves are valid, so each of these loads can fail only because of its
  // sidecar.
  for (const char* name : {"bad_json", "bad_border", "negative", "bad_ppu"})
    SavePng(std::string("ui/") + name + ".png", 10, 10);
  struct Case {
    std::string path, expect;
  };
  // "ui/../ui/plain.png" and "ui//plain.png" would both reach an existing picture; they are
  // refused for their form alone, before any question of whether the file exists.
  const std::vector<Case> cases = {
      {"../secret.png", "not a relative resource path"},
      {"/etc/passwd", "not a relative resource path"},
      {"ui/../ui/plain.png", "not a relative resource path"},
      {"ui//plain.png", "not a relative resource path"},
      {"", "not a relative resource path"},
      {"ui/missing.png", "cannot read picture"},
      {"ui/bad_json.png", "not a JSON object"},
      {"ui/bad_border.png", "[left, bottom, right, top]"},
      {"ui/negative.png", ">= 0"},
      {"ui/wide_border.png", "larger than the picture"},
      {"ui/bad_ppu.png", "\"ppu\""},
  };
  // Taken before the loop, because a picture may be decoded before its sidecar is refused, and
  // that texture must be gone again.
  const size_t live = Texture::LiveCount();
  for (auto& c : cases) {
    auto r = SpriteLibrary::Load(c.path);
    ASSERT_FALSE(r) << c.path;
    EXPECT_NE(r.ErrorText().find(c.expect), std::string::npos) << c.path << ": " << r.ErrorText();
  }
  EXPECT_EQ(Texture::LiveCount(), live) << "a refused sprite leaves no texture behind";
}

TEST_F(SpriteLibraryTest, SceneFieldsNameSpritesByPath) {
  // nlohmann turns a brace list made up only of pairs that start with a string into an object, and
  // other lists into an array. The extra braces around each component therefore matter: they make
  // "components" an array of one object.
  nlohmann::json scene = {
      {"scene", "Sprites"},
      {"objects",
       {{{"name", "Good"},
         {"components", {{{"type", "SpriteHolder"}, {"Sprite", "ui/button.png"}}}}},
        {{"name", "Empty"}, {"components", {{{"type", "SpriteHolder"}, {"Sprite", nullptr}}}}},
        {{"name", "Bad"},
         {"components", {{{"type", "SpriteHolder"}, {"Sprite", "ui/none.png"}}}}}}}};
  auto report = SceneReader::ReadJson(scene, "sprites.scene.json", _dir.Path());
  // One bad field does not stop the scene from being built: there is a result as well as exactly
  // one error, for the missing picture. The null sprite is not an error.
  ASSERT_TRUE(report.Built);
  ASSERT_EQ(report.Errors.size(), 1u);
  EXPECT_NE(report.Errors[0].find("ui/none.png"), std::string::npos) << report.Errors[0];
  auto* good = report.Built->Roots()[0]->GetComponent<SpriteHolder>();
  auto* empty = report.Built->Roots()[1]->GetComponent<SpriteHolder>();
  ASSERT_TRUE(good && good->Sprite);
  // The scene field and a direct Load share one cached sprite, not two copies of the picture.
  EXPECT_EQ(good->Sprite, SpriteLibrary::Load("ui/button.png").Value());
  EXPECT_FALSE(empty->Sprite);
  // Writing gives back the path the sprite was loaded from, and null for an empty field, so a
  // scene's values survive being read and written again.
  EXPECT_EQ(FieldCodec<SpriteRef>::Write(good->Sprite), "ui/button.png");
  EXPECT_TRUE(FieldCodec<SpriteRef>::Write(empty->Sprite).is_null());
}
