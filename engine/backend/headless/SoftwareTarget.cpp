/*
 * Keeps an RGBA surface in memory and draws into it without a window. Render goes through Ensure,
 * which builds the surface, the SDL renderer and the engine's Renderer together or keeps all
 * three, then lets FrameDiff draw. SavePng and PixelAt read the surface itself, so they see the
 * latest drawing.
 */
#include "engine/backend/headless/SoftwareTarget.h"

#include "engine/backend/headless/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>

namespace engine {

SoftwareTarget::SoftwareTarget(TextRenderer* text) : _text(text) {}

SoftwareTarget::~SoftwareTarget() {
  Release();
}

void SoftwareTarget::Release() {
  _renderer.reset();  // its textures belong to the software renderer
  // The SDL renderer draws into the surface, so it is destroyed before it.
  if (_sdl) SDL_DestroyRenderer(_sdl);
  _sdl = nullptr;
  if (_surface) SDL_FreeSurface(_surface);
  _surface = nullptr;
}

Result<void> SoftwareTarget::Ensure(int w, int h) {
  if (w <= 0 || h <= 0) return Result<void>::Fail("offscreen target: bad size");
  if (_surface && _surface->w == w && _surface->h == h && _sdl) return {};
  Release();
  // A new surface holds none of the earlier pixels, so the next Draw must not build on them.
  _diff.Forget();
  _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!_surface) return Result<void>::Fail(std::string("offscreen surface: ") + SDL_GetError());
  _sdl = SDL_CreateSoftwareRenderer(_surface);
  if (!_sdl) {
    std::string err = SDL_GetError();
    Release();
    return Result<void>::Fail("software renderer: " + err);
  }
  _renderer = std::make_unique<Renderer>(_sdl, _text);
  _renderer->SetOutput(w, h);
  return {};
}

// The reference lasts until Ensure is given another size, which replaces the renderer.
Renderer& SoftwareTarget::GetRenderer() {
  if (!_renderer) (void)Ensure(16, 16);
  return *_renderer;
}

Result<void> SoftwareTarget::Render(const DrawList& list, int w, int h, Color bg) {
  if (auto r = Ensure(w, h); !r) return r;
  _lastChange = _diff.Draw(*_renderer, list, bg, true);
  return {};
}

Result<void> SoftwareTarget::SavePng(const std::string& path) const {
  if (!_surface) return Result<void>::Fail("screenshot: nothing has been drawn");
  std::error_code ec;
  std::filesystem::path p(path);
  // A directory that cannot be made is not reported here: opening the file in WritePng then fails.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  if (auto r = WritePng(_surface, path); !r) return Result<void>::Fail("screenshot: " + r.ErrorText());
  return {};
}

Color SoftwareTarget::PixelAt(int x, int y) const {
  if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return {0, 0, 0, 0};
  // Rows lie pitch bytes apart: with a pitch of 64, pixel (3, 2) starts at byte 2 * 64 + 3 * 4 =
  // 140.
  const uint8_t* p = static_cast<const uint8_t*>(_surface->pixels) +
                     static_cast<size_t>(y) * static_cast<size_t>(_surface->pitch) +
                     static_cast<size_t>(x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace engine
