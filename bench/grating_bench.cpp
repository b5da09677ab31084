// A grating frame on the headless software renderer: a full-screen tiled grating at 2048 x 1536
// (one pixel a canvas unit) scrolling to the left by the motion of one frame, laid out and drawn.
// The argument is the grating's scale value: 20 is the finest pattern (the most tiles), 100 the
// coarsest of the scrolling grades.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

void BM_ScrollingGratingFrame(benchmark::State& state) {
  Screen::Reset();
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  Screen::SetResolution(2048, 1536);
  auto b = Backend::CreateHeadless();
  if (!b) {
    state.SkipWithError(b.ErrorText().c_str());
    return;
  }
  std::unique_ptr<Backend> backend = std::move(b.Value());
  auto e = std::make_unique<Engine>(std::make_unique<VirtualClock>());
  backend->Install(*e);
  auto tex = Texture::FromFile(std::string(LUMI_SOURCE_DIR) +
                               "/content/media/Grating/pictures/oblique_blackandwhite.png");
  if (!tex) {
    state.SkipWithError(tex.ErrorText().c_str());
    return;
  }
  e->LoadSceneNow(std::make_unique<Scene>("Grating"));
  GameObject* root = e->CreateObject("Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->ReferenceResolution = {2048, 1536};
  canvas->MatchWidthOrHeight = 1;
  GameObject* grating = e->CreateObject("Grating", root);
  auto* scaler = grating->AddComponent<Canvas>();
  scaler->ReferencePixelsPerUnit = static_cast<float>(state.range(0));
  grating->Rect.AnchorMin = {0, 0};
  grating->Rect.AnchorMax = {1, 1};
  grating->Rect.SizeDelta = {0, 0};
  GameObject* scroll = e->CreateObject("Scroll", grating);
  scroll->Rect = grating->Rect;
  auto* image = scroll->AddComponent<Image>();
  image->Type = ImageType::Tiled;
  image->RaycastTarget = false;
  image->SetSprite(Sprite::FromTexture(tex.Value()));
  e->Frame();
  (void)backend->RenderOffscreen();    // first frame: the upload
  const float step = 2 * 100.0f / 60;  // speed 100 for one frame of 1/60 s
  for (auto _ : state) {
    scroll->Rect.SetOffsetMin(scroll->Rect.OffsetMin() - Vec2{step, 0});
    e->Frame();
    auto r = backend->RenderOffscreen();
    benchmark::DoNotOptimize(r);
  }
  state.counters["quads"] = static_cast<double>(image->LocalQuads().size());
  e.reset();
  backend.reset();
  Screen::Reset();
}
BENCHMARK(BM_ScrollingGratingFrame)->Arg(20)->Arg(60)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
