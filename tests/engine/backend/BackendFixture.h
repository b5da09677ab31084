// Shared set-up of the backend tests: a headless backend and engine on a virtual clock, one scene
// with a root canvas at the Screen's size, plain-colour panels, and shots read back from PNG.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipProvider.h"
#include "engine/ui/Graphic.h"

namespace lumi_test {

// A graphic that fills its rectangle with its colour.
class ColorPanel : public engine::Graphic {
 public:
  void Draw(engine::DrawList& list) override;
};

// Clips its children to a fixed screen rectangle.
class FixedClip : public engine::Component, public engine::ClipProvider {
 public:
  engine::Rect Area;
  bool ChildClipRect(engine::Rect& r) const override {
    r = Area;
    return true;
  }
  bool ClipContains(engine::Vec2) const override { return true; }
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An RGBA8 colour as read from a surface.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  bool Near(const engine::Color& c, int tolerance = 3) const;
  std::string Text() const;
};

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::GameObject* AddPanel(const std::string& name, engine::GameObject* parent,
                               engine::Vec2 position, engine::Vec2 size, engine::Color color);
  // Lays out, shoots a PNG into the test's folder and reads it back.
  SurfacePtr Shot(const std::string& name = "shot.png");
  // Keeps a copy of the shot `name` of the test's folder in the build folder (shots/), for a
  // person to look at.
  void KeepShot(const std::string& name) const;
  static Rgba PixelAt(SDL_Surface* s, int x, int y);
  // Pixels in [x0, x1) x [y0, y1) darker than `level` on every channel.
  static int CountDark(SDL_Surface* s, int x0, int y0, int x1, int y1, int level = 110);
  // Pixels in the box close to `c`.
  static int CountNear(SDL_Surface* s, int x0, int y0, int x1, int y1, const engine::Color& c,
                       int tolerance = 40);

  std::filesystem::path _dir;
  std::unique_ptr<engine::Backend> _backend;
  std::unique_ptr<engine::Engine> _engine;
  engine::Scene* _scene = nullptr;
  engine::GameObject* _canvas = nullptr;
};

}  // namespace lumi_test
