// PNG and JPEG decoding for Texture::FromEncoded / FromFile through SDL2_image. Other formats that
// SDL2_image happens to know (BMP, TGA...) are refused: the app's pictures are PNG or JPEG only.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/media/Texture.h"

namespace engine {
namespace {

// Larger pictures are refused rather than allocated (a hostile header can claim any size).
constexpr int MAX_SIDE = 16384;

void EnsureImageInit() {
  // The initialiser of a local static runs once, even with several threads calling.
  static const bool once = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)once;
}

std::string Label(const std::string& name) {
  return name.empty() ? "picture" : "\"" + name + "\"";
}

}  // namespace

// Loads the picture, converts it to RGBA and copies it into a new texture. The failure returns all
// come before Create, so a refused picture leaves nothing in the registry.
Result<Texture*> Texture::FromEncoded(const uint8_t* data, size_t size, std::string name) {
  if (!data || size == 0)
    return Result<Texture*>::Fail("cannot decode " + Label(name) + ": no bytes");
  // SDL takes the size as an int, and a larger value would not survive the cast below.
  if (size > static_cast<size_t>(INT32_MAX))
    return Result<Texture*>::Fail("cannot decode " + Label(name) + ": too large");
  EnsureImageInit();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return Result<Texture*>::Fail("cannot decode " + Label(name) + ": " + SDL_GetError());
  // Both probes put the stream back where it was, so the load below starts at the first byte.
  if (!IMG_isPNG(rw) && !IMG_isJPG(rw)) {
    SDL_RWclose(rw);
    return Result<Texture*>::Fail("cannot decode " + Label(name) + ": not a PNG or JPEG picture");
  }
  // The 1 hands rw over: it is closed even when loading fails. The refusal above has to close it
  // by hand.
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded)
    return Result<Texture*>::Fail("cannot decode " + Label(name) + ": " + IMG_GetError());
  if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > MAX_SIDE || loaded->h > MAX_SIDE) {
    std::string msg = "cannot decode " + Label(name) + ": unsupported size " +
                      std::to_string(loaded->w) + "x" + std::to_string(loaded->h);
    SDL_FreeSurface(loaded);
    return Result<Texture*>::Fail(msg);
  }
  // RGBA32 means the byte order R, G, B, A on any machine, which is the layout of Pixels().
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return Result<Texture*>::Fail("cannot decode " + Label(name) + ": " + SDL_GetError());

  Texture* tex = Create(rgba->w, rgba->h, std::move(name));
  SDL_LockSurface(rgba);
  const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Rows go one by one because a surface may pad them: pitch can be larger than the 4 bytes per
  // pixel the texture uses.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(tex->Pixels() + y * rowBytes, src + static_cast<size_t>(y) * rgba->pitch, rowBytes);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  tex->MarkChanged();
  return tex;
}

Result<Texture*> Texture::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<Texture*>::Fail("cannot read picture \"" + path + "\"");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // Tells a read error from a normal end of file, so half a picture is not decoded. An empty file
  // passes and fails in FromEncoded with "no bytes".
  if (in.bad()) return Result<Texture*>::Fail("cannot read picture \"" + path + "\"");
  return FromEncoded(bytes.data(), bytes.size(), path);
}

}  // namespace engine
