// Interface frame costs on the headless software renderer at the portrait reference size:
// layout, collection and drawing of a 500-widget scene and of the widget gallery, and text
// drawing with and without the run cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/headless/SoftwareTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/SceneReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UILayout.h"

namespace {

using namespace engine;

struct Headless {
  std::unique_ptr<Backend> B;
  std::unique_ptr<Engine> E;
  VirtualClock* Clock = nullptr;
  bool Start(benchmark::State& state) {
    Screen::Reset();
    Screen::SetResolution(1100, 1624);
    auto b = Backend::CreateHeadless();
    if (!b) {
      state.SkipWithError(b.ErrorText().c_str());
      return false;
    }
    B = std::move(b.Value());
    auto clock = std::make_unique<VirtualClock>();
    Clock = clock.get();
    E = std::make_unique<Engine>(std::move(clock));
    B->Install(*E);
    return true;
  }
  ~Headless() {
    E.reset();
    B.reset();
  }
  // Lays out, collects and draws the whole frame, as every frame did before frames were drawn
  // only where they changed.
  void DrawWhole() {
    UILayout::LayoutAll();
    B->Collect();
    B->Offscreen().Draw(B->LastDrawList(), {0, 0, 0, 1});
  }
  // The next engine frame, a sixtieth of a second on.
  void Step() {
    Clock->Advance(1.0 / 60);
    E->Frame();
  }
};

// 100 cards of five widgets each: a panel, an icon, a button with a label and a note.
void BuildWidgets(Engine& e) {
  e.LoadSceneNow(std::make_unique<Scene>("Widgets"));
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 100; ++i) {
    float x = -440 + static_cast<float>(i % 5) * 220, y = 720 - static_cast<float>(i / 5) * 76;
    GameObject* card = e.CreateObject("Card" + std::to_string(i), canvas);
    card->Rect.AnchoredPosition = {x, y};
    card->Rect.SizeDelta = {210, 70};
    card->AddComponent<Image>()->Tint = Color::Rgb(0xFFFFFF);
    GameObject* icon = e.CreateObject("Icon", card);
    icon->Rect.AnchoredPosition = {-80, 0};
    icon->Rect.SizeDelta = {40, 40};
    icon->AddComponent<Image>()->Tint = Color::Rgb(0xFF9F1C);
    GameObject* button = e.CreateObject("Button", card);
    button->Rect.AnchoredPosition = {30, 10};
    button->Rect.SizeDelta = {140, 40};
    button->AddComponent<Image>()->Tint = Color::Rgb(0x2F80ED);
    button->AddComponent<Button>();
    GameObject* label = e.CreateObject("Label", button);
    label->Rect.AnchorMin = {0, 0};
    label->Rect.AnchorMax = {1, 1};
    label->Rect.SizeDelta = {0, 0};
    auto* t = label->AddComponent<Text>();
    t->Value = "第" + std::to_string(i + 1) + "关";
    t->FontSize = 30;
    t->Alignment = TextAnchor::MiddleCenter;
    t->Tint = Color::Rgb(0xFFFFFF);
    GameObject* note = e.CreateObject("Note", card);
    note->Rect.AnchoredPosition = {30, -22};
    note->Rect.SizeDelta = {140, 24};
    auto* n = note->AddComponent<Text>();
    n->Value = "<color=#27AE60>★★★</color> best " + std::to_string(i * 7 % 100);
    n->FontSize = 20;
  }
}

void BM_Frame500Widgets(benchmark::State& state) {
  Headless h;
  if (!h.Start(state)) return;
  BuildWidgets(*h.E);
  (void)h.B->RenderOffscreen();  // first frame: shaping, rasterising, uploads
  for (auto _ : state) h.DrawWhole();
  state.counters["commands"] = static_cast<double>(h.B->LastDrawList().Commands.size());
}
BENCHMARK(BM_Frame500Widgets)->Unit(benchmark::kMillisecond);

// The widget gallery with its tween and GIF playing, one engine frame per iteration, drawn as the
// headless target draws it: `mode` 0 draws only what changed, 1 draws every frame whole, 2 draws
// a frame where nothing changed (no engine frame between).
void GalleryFrame(benchmark::State& state, int mode) {
  std::string path = std::string(LUMI_SOURCE_DIR) + "/tests/ui/gallery/gallery.scene.json";
  Headless h;
  if (!h.Start(state)) return;
  if (!LoadSceneFileNow(path)) {
    state.SkipWithError("the gallery scene does not load");
    return;
  }
  h.Step();
  (void)h.B->RenderOffscreen();
  for (auto _ : state) {
    if (mode != 2) h.Step();
    if (mode == 1) {
      h.DrawWhole();
    } else {
      auto r = h.B->RenderOffscreen();
      benchmark::DoNotOptimize(r);
    }
  }
  const RenderStats& s = h.B->Offscreen().Stats();
  state.counters["commands"] = static_cast<double>(h.B->LastDrawList().Commands.size());
  state.counters["partial"] = static_cast<double>(s.PartialDraws);
  state.counters["whole"] = static_cast<double>(s.WholeDraws);
}
void BM_FrameGalleryChangedRegions(benchmark::State& state) {
  GalleryFrame(state, 0);
}
void BM_FrameGalleryWhole(benchmark::State& state) {
  GalleryFrame(state, 1);
}
void BM_FrameGalleryUnchanged(benchmark::State& state) {
  GalleryFrame(state, 2);
}
BENCHMARK(BM_FrameGalleryChangedRegions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameGalleryWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameGalleryUnchanged)->Unit(benchmark::kMillisecond);

// 60 labels of mixed Chinese and Latin text drawn into a full-size target.
void TextFrame(benchmark::State& state, bool cached) {
  FontLibrary fonts;
  if (auto r = fonts.Open(); !r) {
    state.SkipWithError(r.ErrorText().c_str());
    return;
  }
  TextRenderer text(fonts);
  text.SetCacheEnabled(cached);
  SoftwareTarget target(&text);
  DrawList list;
  for (int i = 0; i < 60; ++i) {
    DrawText d;
    d.Text = "第" + std::to_string(i) + "题：小明有 " + std::to_string(i * 3) +
             " 个苹果，<color=#EB5757>吃掉</color>了两个，还剩几个？";
    d.FontSize = 40;
    float y0 = static_cast<float>(i % 20) * 80, x0 = static_cast<float>(i / 20) * 366;
    d.Corners[0] = {x0, y0 + 78};
    d.Corners[1] = {x0, y0};
    d.Corners[2] = {x0 + 360, y0};
    d.Corners[3] = {x0 + 360, y0 + 78};
    list.Commands.emplace_back(std::move(d));
  }
  (void)target.Render(list, 1100, 1624, {1, 1, 1, 1});
  text.ResetCounters();
  for (auto _ : state) {
    auto r = target.Render(list, 1100, 1624, {1, 1, 1, 1});
    benchmark::DoNotOptimize(r);
  }
  state.counters["rasters/frame"] =
      static_cast<double>(text.Stats().Rasters) / static_cast<double>(state.iterations());
}
void BM_TextCached(benchmark::State& state) {
  TextFrame(state, true);
}
void BM_TextUncached(benchmark::State& state) {
  TextFrame(state, false);
}
BENCHMARK(BM_TextCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextUncached)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetMinimumEchoLevel(engine::LogType::Error);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
