// Cost of the preference store on the frame loop: a write (its own committed transaction), with
// and without waiting for the device; a read (served from memory); opening a store of a few
// hundred keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/PrefStore.h"

namespace {
namespace fs = std::filesystem;

// Each call gets a directory of its own, since mkdtemp writes a unique name over the X's in tmpl's
// own buffer. The database file is not created here. The result is empty when no directory can be
// made.
std::string TempStorePath() {
  std::string tmpl = (fs::temp_directory_path() / "lumi-prefbench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return "";
  return tmpl + "/prefs.sqlite";
}

void BM_SetInt(benchmark::State& state) {
  std::string path = TempStorePath();
  {
    engine::PrefStore store(path);
    int i = 0;
    // Counting up gives each write a value that differs from the last one: 1, 2, 3 and so on.
    for (auto _ : state) benchmark::DoNotOptimize(store.SetInt("score", ++i));
  }
  // The inner block has already destroyed the store, so its files are no longer in use when the
  // directory goes.
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_SetIntOnTheDevice(benchmark::State& state) {
  std::string path = TempStorePath();
  {
    // The loop matches BM_SetInt, so the gap between the two results is the price of this
    // durability mode.
    engine::PrefStore store(path, engine::PrefStore::Durability::Device);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.SetInt("score", ++i));
  }
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_SetIntOnTheDevice)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
  std::string path = TempStorePath();
  {
    engine::PrefStore store(path);
    // Built before the loop so that making the text is not timed; the length is 200 or 20000, from
    // the Arg calls below.
    std::string login(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) benchmark::DoNotOptimize(store.SetString("MyUserAutomaticLogin", login));
  }
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_SetString)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  std::string path = TempStorePath();
  {
    engine::PrefStore store(path);
    // Filling happens outside the timed loop. The key read, key150, lies in the middle of key0 to
    // key299.
    for (int k = 0; k < 300; ++k) store.SetInt("key" + std::to_string(k), k);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("key150"));
  }
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_GetInt);

void BM_OpenStoreOf300Keys(benchmark::State& state) {
  std::string path = TempStorePath();
  {
    engine::PrefStore store(path);
    for (int k = 0; k < 300; ++k) store.SetString("key" + std::to_string(k), std::string(40, 'v'));
  }
  // The store that wrote the keys is gone by now, so each pass starts from the file. The time
  // covers construction, Open and destruction.
  for (auto _ : state) {
    engine::PrefStore store(path);
    benchmark::DoNotOptimize(store.Open());
  }
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_OpenStoreOf300Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
