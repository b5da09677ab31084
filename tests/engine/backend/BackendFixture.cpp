/*
 * Gives each test its own folder, headless backend, engine and root canvas, and turns what the
 * engine draws into pixels that can be measured. SetUp creates the backend, then the engine it is
 * installed on; tests hang panels under the canvas; Shot writes a PNG, loads it and converts it to
 * four bytes per pixel. PixelAt relies on that layout, and both counters read through PixelAt, so
 * their boxes may reach past the surface.
 */
#include "BackendFixture.h"

#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <cstdio>

#include "engine/platform/Screen.h"
#include "tests/support/BuildPaths.h"
#include "engine/ui/UILayout.h"

namespace lumi_test {

using namespace engine;

void ColorPanel::Draw(DrawList& list) {
  DrawQuad q;
  for (int i = 0; i < 4; ++i) q.Corners[i] = Owner()->Rect.WorldCorners[i];
  q.Tint = EffectiveColor();
  list.Commands.emplace_back(q);
}

// The float channel is scaled to 0..255 and rounded first: 0.5 becomes 128, so a tolerance of 3
// accepts 125 to 131. Alpha has to match as well.
bool Rgba::Near(const Color& c, int tol) const {
  auto d = [](int v, float f) { return std::abs(v - static_cast<int>(std::lround(f * 255))); };
  return d(r, c.r) <= tol && d(g, c.g) <= tol && d(b, c.b) <= tol && d(a, c.a) <= tol;
}

std::string Rgba::Text() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "rgba(%d, %d, %d, %d)", r, g, b, a);
  return buf;
}

void BackendTest::SetUp() {
  Screen::Reset();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id, suite and test name together keep tests that run at the same time out of each
  // other's folders.
  _dir = std::filesystem::temp_directory_path() / ("lumi-backend-" + std::to_string(getpid())) /
         (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::create_directories(_dir);
  auto b = Backend::CreateHeadless();
  ASSERT_TRUE(b.Ok()) << b.ErrorText();
  _backend = std::move(b.Value());
  _engine = std::make_unique<Engine>(std::make_unique<VirtualClock>());
  _backend->Install(*_engine);
  _scene = _engine->LoadSceneNow(std::make_unique<Scene>("BackendTest"));
  _canvas = _engine->CreateObject("Canvas");
  _canvas->AddComponent<Canvas>();
}

void BackendTest::TearDown() {
  // Reverse of SetUp: the backend is installed on the engine, so it stays alive until the engine
  // is gone.
  _engine.reset();
  _backend.reset();
  // With an error code, a folder that can't be removed does not throw out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(_dir, ec);
  Screen::Reset();
}

GameObject* BackendTest::AddPanel(const std::string& name, GameObject* parent, Vec2 position,
                                  Vec2 size, Color color) {
  GameObject* g = _engine->CreateObject(name, parent);
  g->Rect.AnchoredPosition = position;
  g->Rect.SizeDelta = size;
  g->AddComponent<ColorPanel>()->Tint = color;
  return g;
}

SurfacePtr BackendTest::Shot(const std::string& name) {
  std::string path = (_dir / name).string();
  auto r = _backend->Screenshot(path);
  EXPECT_TRUE(r.Ok()) << r.ErrorText();
  SDL_Surface* raw = IMG_Load(path.c_str());
  EXPECT_NE(raw, nullptr) << IMG_GetError();
  if (!raw) return nullptr;
  // A PNG may load in another pixel format; PixelAt needs r, g, b, a in byte order.
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return SurfacePtr(conv);
}

void BackendTest::KeepShot(const std::string& name) const {
  std::error_code ec;
  std::filesystem::path out = std::filesystem::path(buildpaths::BinaryDir()) / "shots";
  std::filesystem::create_directories(out, ec);
  std::filesystem::copy_file(_dir / name, out / name,
                             std::filesystem::copy_options::overwrite_existing, ec);
}

Rgba BackendTest::PixelAt(SDL_Surface* s, int x, int y) {
  // Outside the surface the result is all zeros, alpha included.
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

int BackendTest::CountDark(SDL_Surface* s, int x0, int y0, int x1, int y1, int level) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Rgba p = PixelAt(s, x, y);
      // The alpha test keeps those outside pixels, which are zero on every channel, from counting
      // as dark.
      if (p.a > 0 && p.r < level && p.g < level && p.b < level) ++n;
    }
  return n;
}

int BackendTest::CountNear(SDL_Surface* s, int x0, int y0, int x1, int y1, const Color& c,
                           int tol) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (PixelAt(s, x, y).Near(c, tol)) ++n;
  return n;
}

}  // namespace lumi_test
