// The window's cost in CPU: the process's CPU time over wall time while a window shows a scene for
// a few seconds at the target frame rate, once for a page where nothing moves and once for the
// widget gallery with its tween and GIF playing (as the loading spinner plays). Needs a display:
// run under `xvfb-run -a`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/SceneReader.h"

namespace {

using namespace engine;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void WindowCpu(benchmark::State& state, const std::string& scene) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display (run under xvfb-run -a)");
  Screen::Reset();
  Screen::SetResolution(1100, 1624);
  auto backend = Backend::CreateWindowed();
  if (!backend) return state.SkipWithError(backend.ErrorText().c_str());
  Engine engine(std::make_unique<RealClock>());
  backend.Value()->Install(engine);
  if (!LoadSceneFileNow(std::string(LUMI_SOURCE_DIR) + "/" + scene))
    return state.SkipWithError("the scene does not load");
  const double seconds = 5;
  for (auto _ : state) {
    // One second to settle (first uploads, the quiet pacing), then the measured span.
    auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < settle) {
      engine.Frame();
      backend.Value()->PaceFrame();
    }
    double cpu0 = CpuSeconds();
    auto start = std::chrono::steady_clock::now();
    auto end = start + std::chrono::duration<double>(seconds);
    long frames = 0;
    while (std::chrono::steady_clock::now() < end) {
      engine.Frame();
      backend.Value()->PaceFrame();
      ++frames;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = CpuSeconds() - cpu0;
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_a_core"] = 100 * cpu / wall;
    state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
  }
}

void BM_WindowStaticPage(benchmark::State& state) {
  WindowCpu(state, "content/samples/hello.scene.json");
}
void BM_WindowGalleryPlaying(benchmark::State& state) {
  WindowCpu(state, "tests/ui/gallery/gallery.scene.json");
}
BENCHMARK(BM_WindowStaticPage)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WindowGalleryPlaying)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
