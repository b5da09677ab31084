// Core frame costs: one frame of a scene of 2,000 objects that each run a per-frame component,
// and loading a scene file of that size (generated here) into the engine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/SceneReader.h"
#include "engine/reflect/TypeRegistry.h"

namespace bench_core {

// Counts its frames; Step comes from the scene file.
class BenchCounter : public engine::Component {
 public:
  // The default applies to the group objects, whose component entry in the scene file has no Step.
  int Step = 1;
  long long Count = 0;
  void OnUpdate() override { Count += Step; }
};

LUMI_COMPONENT(BenchCounter) {
  t.Field("Step", &BenchCounter::Step);
}

constexpr int kGroups = 40, kPerGroup = 49;  // 40 groups + 40 * 49 members = 2,000 objects

// The lambda runs once per process, so both benchmarks and the cleanup in main use the same file.
std::string SceneFile() {
  static std::string path = [] {
    nlohmann::json groups = nlohmann::json::array();
    for (int g = 0; g < kGroups; ++g) {
      nlohmann::json members = nlohmann::json::array();
      for (int m = 0; m < kPerGroup; ++m)
        members.push_back({{"name", "Item" + std::to_string(m)},
                           {"rect", {{"Position", {m * 10, g * 10}}, {"Size", {100, 40}}}},
                           {"components", {{{"type", "BenchCounter"}, {"Step", 1 + m % 3}}}}});
      groups.push_back({{"name", "Group" + std::to_string(g)},
                        {"components", {{{"type", "BenchCounter"}}}},
                        {"children", members}});
    }
    nlohmann::json scene = {{"scene", "Bench2000"}, {"objects", groups}};
    std::string p = (std::filesystem::temp_directory_path() /
                     ("lumi-core-bench-" + std::to_string(getpid()) + ".scene.json"))
                        .string();
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anyone loads it.
    std::ofstream(p) << scene.dump();
    return p;
  }();
  return path;
}

void BM_Frame2000Objects(benchmark::State& state) {
  auto clock = std::make_unique<engine::VirtualClock>();
  // Ownership moves to the engine on the next line; this pointer is valid only while `e` lives.
  engine::VirtualClock* c = clock.get();
  engine::Engine e(std::move(clock));
  if (!engine::LoadSceneFileNow(SceneFile())) {
    state.SkipWithError("the generated scene does not load");
    return;
  }
  c->Advance(1.0 / 60);
  e.Frame();  // first frame: every component's first-frame hook
  // The pointers are collected once and reused after the loop, which is sound because the loop
  // neither loads a scene nor removes objects.
  auto counters = e.FindAll<BenchCounter>();
  // The first frame has already counted, so its steps are subtracted later.
  long long before = 0;
  for (auto* k : counters) before += k->Count;
  for (auto _ : state) {
    c->Advance(1.0 / 60);
    e.Frame();
  }
  // With one update per component and frame, steps/frame is 3,920: the 49 members of a group add
  // 16 x (1 + 2 + 3) + 1 = 97, the group itself adds 1, and 40 x 98 = 3,920.
  long long after = 0;
  for (auto* k : counters) after += k->Count;
  state.counters["components"] = static_cast<double>(counters.size());
  // Steps summed over all components per frame (1 to 3 each): shows every hook ran.
  state.counters["steps/frame"] =
      static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMicrosecond);

void BM_LoadScene2000Objects(benchmark::State& state) {
  engine::Engine e(std::make_unique<engine::VirtualClock>());
  std::string path = SceneFile();
  size_t objects = 0;
  for (auto _ : state) {
    engine::Scene* s = engine::LoadSceneFileNow(path);  // replaces the last one
    if (!s) {
      state.SkipWithError("the generated scene does not load");
      return;
    }
    // The count is taken with the timer stopped, so walking the scene is not charged to loading.
    // Each object carries one BenchCounter, so components found equal objects loaded.
    state.PauseTiming();
    objects = e.FindAll<BenchCounter>().size();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace bench_core

// Written out instead of BENCHMARK_MAIN so that the log level is set before any benchmark and the
// scene file is deleted after the last.
int main(int argc, char** argv) {
  engine::Log::SetMinimumEchoLevel(engine::LogType::Error);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // If a filter ran no benchmark, this call first creates the file and then removes it. The
  // error_code form does not throw when removal fails.
  std::filesystem::remove(bench_core::SceneFile(), ec);
  return 0;
}
