// Decoding PNG and JPEG bytes into textures, and what happens to handles when a texture goes.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace engine;
using mediatest::ReadBytes;
using mediatest::TempDir;

namespace {

// A surface whose pixel (x, y) is (x * 40, y * 60, 200, 255 - x * 10 - y * 20).
SDL_Surface* MakePattern(int w, int h) {
  // RGBA32 means the byte order red, green, blue, alpha on any machine, so the four writes below
  // need no care about endianness.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      // Red stays within a byte up to x = 6 and green up to y = 4. A larger pattern would wrap
      // here, while the test compares with the unwrapped numbers.
      p[0] = static_cast<uint8_t>(x * 40);
      p[1] = static_cast<uint8_t>(y * 60);
      p[2] = 200;
      p[3] = static_cast<uint8_t>(255 - x * 10 - y * 20);
    }
  // The caller owns the surface and frees it.
  return s;
}

const uint8_t* PixelAt(const Texture& t, int x, int y) {
  // Expects rows without padding, top row first: in a picture 5 wide, pixel (2, 1) starts at byte
  // (1 * 5 + 2) * 4 = 28.
  return t.Pixels() + (y * t.Width() + x) * 4;
}

}  // namespace

TEST(TextureDecode, PngKeepsSizeAndEveryPixelTopRowFirst) {
  TempDir dir;
  // Width and height differ and each pixel has its own colour, so swapped sides or flipped rows
  // would show.
  SDL_Surface* s = MakePattern(5, 3);
  ASSERT_EQ(IMG_SavePNG(s, dir.File("p.png").c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  auto bytes = ReadBytes(dir.File("p.png"));
  auto tex = Texture::FromEncoded(bytes.data(), bytes.size(), "p");
  ASSERT_TRUE(tex) << tex.ErrorText();
  Texture* t = tex.Value();
  EXPECT_EQ(t->Width(), 5);
  EXPECT_EQ(t->Height(), 3);
  EXPECT_EQ(t->Name(), "p");
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint8_t* p = PixelAt(*t, x, y);
      EXPECT_EQ(p[0], x * 40) << x << "," << y;
      EXPECT_EQ(p[1], y * 60) << x << "," << y;
      EXPECT_EQ(p[2], 200);
      // Pixel (4, 2) must come back as 160, 120, 200 with alpha 175. Colours multiplied by alpha
      // during decoding would fail the checks above.
      EXPECT_EQ(p[3], 255 - x * 10 - y * 20);
    }
  // The texture is not freed along with the result, so the test destroys it itself.
  Texture::Destroy(t);
}

TEST(TextureDecode, JpegFromFileHasItsSizeAndColour) {
  TempDir dir;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 235, 87, 87, 255));
  ASSERT_EQ(IMG_SaveJPG(s, dir.File("c.jpg").c_str(), 95), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  auto tex = Texture::FromFile(dir.File("c.jpg"));
  ASSERT_TRUE(tex) << tex.ErrorText();
  Texture* t = tex.Value();
  EXPECT_EQ(t->Width(), 24);
  EXPECT_EQ(t->Height(), 16);
  const uint8_t* p = PixelAt(*t, 12, 8);
  // JPEG is lossy, so the colour may differ by up to 6 even at quality 95. Alpha is exact because
  // JPEG has none and the decoder fills in 255.
  EXPECT_NEAR(p[0], 235, 6);
  EXPECT_NEAR(p[1], 87, 6);
  EXPECT_NEAR(p[2], 87, 6);
  EXPECT_EQ(p[3], 255);
  Texture::Destroy(t);
}

TEST(TextureDecode, BadBytesGiveAnErrorAndNoTexture) {
  TempDir dir;
  SDL_Surface* s = MakePattern(4, 4);
  ASSERT_EQ(IMG_SavePNG(s, dir.File("p.png").c_str()), 0);
  // A BMP is a picture SDL can read, so its refusal shows that the format is checked and not just
  // whether decoding works.
  ASSERT_EQ(SDL_SaveBMP(s, dir.File("p.bmp").c_str()), 0);
  SDL_FreeSurface(s);
  auto png = ReadBytes(dir.File("p.png"));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expect;
  };
  // The first 40 bytes keep the PNG signature and header, so this case is recognised as PNG and
  // fails only later, in decoding.
  std::vector<Case> cases = {
      {"empty", {}, "no bytes"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG or JPEG"},
      {"bmp", ReadBytes(dir.File("p.bmp")), "not a PNG or JPEG"},
      {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + 40), "cannot decode"},
  };
  // No case may change this count, including the one that fails halfway through decoding.
  const size_t before = Texture::LiveCount();
  for (auto& c : cases) {
    auto r = Texture::FromEncoded(c.bytes.data(), c.bytes.size(), c.name);
    ASSERT_FALSE(r) << c.name;
    EXPECT_NE(r.ErrorText().find(c.expect), std::string::npos) << c.name << ": " << r.ErrorText();
    EXPECT_NE(r.ErrorText().find(c.name), std::string::npos) << "the error names the picture";
  }
  EXPECT_EQ(Texture::LiveCount(), before);
  auto missing = Texture::FromFile(dir.File("nothing.png"));
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.ErrorText().find("nothing.png"), std::string::npos);
}

TEST(TextureDecode, DestroyedTextureLeavesHandlesAndSpritesEmpty) {
  Texture* t = Texture::Create(8, 4, "shown");
  Handle<Texture> held(t);
  SpriteRef sprite = Sprite::FromTexture(t);
  ASSERT_TRUE(held);
  ASSERT_EQ(sprite->Size(), Vec2(8, 4));
  // Counted with the texture alive, so destroying it must lower the number by exactly one.
  const size_t live = Texture::LiveCount();
  Texture::Destroy(t);
  EXPECT_FALSE(held);
  EXPECT_TRUE(held.WasDestroyed());
  EXPECT_EQ(held.Get(), nullptr);
  // The sprite itself is still there and may be used; only its link to the texture is empty.
  EXPECT_FALSE(sprite->Tex);
  EXPECT_EQ(Texture::LiveCount(), live - 1);
}
