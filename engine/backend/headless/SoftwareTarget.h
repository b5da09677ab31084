// SoftwareTarget: an offscreen RGBA surface with SDL's software renderer on it, at a given size
// (the Screen's). Headless runs draw only into it, window runs use it for screenshots; SavePng
// writes what was last drawn. Resizing recreates the surface and its renderer.
#pragma once
#include <memory>
#include <string>

#include "engine/backend/FrameDiff.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Result.h"

struct SDL_Surface;

namespace engine {

class SoftwareTarget {
 public:
  explicit SoftwareTarget(TextRenderer* text);
  ~SoftwareTarget();
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;

  // Makes the surface `width` x `height` (kept when it already is).
  Result<void> Ensure(int width, int height);
  // Ensure(width, height), then draw what changed since the last Render (the surface keeps its
  // pixels): nothing, the changed region, or all.
  Result<void> Render(const DrawList& list, int width, int height, Color background);
  // What the last Render drew.
  FrameChange LastChange() const { return _lastChange; }
  Result<void> SavePng(const std::string& path) const;

  SDL_Surface* Surface() const { return _surface; }
  // Pixel at (x, y) as RGBA (alpha 0 outside the surface).
  Color PixelAt(int x, int y) const;
  Renderer& GetRenderer();

 private:
  void Release();
  TextRenderer* _text;
  SDL_Surface* _surface = nullptr;
  struct SDL_Renderer* _sdl = nullptr;
  std::unique_ptr<Renderer> _renderer;
  FrameDiff _diff;
  FrameChange _lastChange;
};

}  // namespace engine
