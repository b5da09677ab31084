// Content benchmarks against the stand-in server (lumi-devserver, started here on a free loopback
// port over a package tree made here):
// - updating a package of 100 files (50 MB) into an empty cache, against
//   `curl --parallel --parallel-max 10` fetching the same files, in the same run (ratio = ours /
//   curl's; below 1 is faster);
// - a scene switch whose package is complete in the cache, from the call to its callback (wall
//   time and frames; the frames run back to back, so the figure is the work, not 60 fps pacing).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/PlatformUtility.h"
#include "app/framework/tools/Singleton.h"
#include "bench/support/BenchProcess.h"
#include "engine/assets/PackageBuilder.h"
#include "engine/assets/PackageSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = bench::Clock;

constexpr int kFiles = 100;
constexpr size_t kFileBytes = 500 * 1024;  // 100 x 500 KiB = 50 MB

// Takes its own copy, so sorting leaves the caller's samples in run order. For an even count it
// picks the upper of the two middle values: of 40 samples, index 20, the 21st smallest. No samples
// give 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

using bench::FreePort;
using bench::Listening;
using bench::Seconds;
int Run(std::vector<std::string> args) {
  return bench::Run(std::move(args), true);
}

// The server over a tree with the big package "Bench" and the app's own packages.
struct Stand {
  Stand() {
    folder = fs::temp_directory_path() / ("lumi-content-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder / "src/data");
    std::vector<char> bytes(kFileBytes);
    for (int f = 0; f < kFiles; ++f) {
      // 31 and 251 share no factor, so the pattern repeats only every 251 bytes, and f * 7 shifts
      // its start: file 0 begins with 0, file 1 with 7. No two of the 100 files are equal.
      for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 31 + f * 7) % 251);
      // The stream is a temporary that closes at the end of this statement, so each file is
      // complete on disk before Publish reads the folder.
      std::ofstream(folder / "src" / ("data/file" + std::to_string(f) + ".bin"), std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string root = (folder / "tree/Pakvelt/Android").string() + "/" +
                       UtilityTool::PlatformUtility::GetVersion();
    // The version from the publish result is needed later on both sides: for the manifest request
    // and in the path of the URLs given to curl.
    auto m = engine::PackageBuilder::Publish((folder / "src").string(), "Bench", root + "/Bench");
    if (m) version = m.Value().Version;
    std::string packages = engine::Application::ResourcePath() + "/packages";
    for (const auto& p : engine::PackageBuilder::ListPackages(packages))
      engine::PackageBuilder::Publish(packages + "/" + p, p, root + "/" + p);
    server = std::make_unique<bench::DevServerProcess>(
        std::vector<std::string>{"--content", (folder / "tree").string()},
        (folder / "server.log").string());
    base = server->Base;
    // The platform and version segments must stay in step with `root` above; the URL has one more
    // segment in front of them than the tree on disk.
    packageBase = base + "/QelShuXue/Pakvelt/Android/" + UtilityTool::PlatformUtility::GetVersion();
  }
  ~Stand() {
    // The server goes first because its content tree and its log both lie in the folder deleted
    // next.
    server.reset();
    fs::remove_all(folder);
  }
  fs::path folder;
  std::string version;
  std::unique_ptr<bench::DevServerProcess> server;
  std::string base, packageBase;
};

// Built on the first call and shared by both benchmarks, so the files are generated and published
// once, before any timed section. The destructor runs at program exit.
Stand& Server() {
  static Stand stand;
  return stand;
}

class Remote : public engine::IRemoteServices {
 public:
  explicit Remote(std::string b) : _b(std::move(b)) {}
  // Main and fallback give the same address, so a fallback request also ends at the local server.
  std::string GetRemoteMainURL(const std::string& f) override { return _b + "/" + f; }
  std::string GetRemoteFallbackURL(const std::string& f) override { return _b + "/" + f; }

 private:
  std::string _b;
};

// Frames back to back; between frames the loop waits for socket activity for at most 1 ms, as a
// tool loop outside the app's frame pacing does.
int64_t RunFrames(engine::Engine& e, const std::function<bool()>& done) {
  // The cast is unchecked: the engine passed in must have been created with a VirtualClock. Each
  // frame then moves engine time by 1/60 s, however long it really took.
  auto* clock = static_cast<engine::VirtualClock*>(&e.GetClock());
  int64_t frames = 0;
  // The condition is tested before each frame, so an operation that is already done costs 0
  // frames.
  while (!done()) {
    clock->Advance(1.0 / 60);
    e.Frame();
    ++frames;
    if (auto* c = engine::HttpClient::Instance()) c->WaitForActivity(0.001);
  }
  return frames;
}

void BM_PackageUpdateVersusCurlParallel(benchmark::State& state) {
  engine::Log::SetEcho(false);
  Stand& s = Server();
  std::vector<double> oursTimes, curlTimes;
  int64_t frames = 0;
  int runs = 0;
  bool failed = false;
  for (auto _ : state) {
    fs::path cache = s.folder / "cache";
    // Without an empty cache, later iterations would find files from the earlier ones and have
    // less than 100 to download.
    fs::remove_all(cache);
    engine::Engine e(std::make_unique<engine::VirtualClock>());
    // Package state is static and not tied to the engine made in this pass, so the previous pass's
    // state is dropped before the cache root is set and "Bench" is created again.
    engine::PackageSystem::Destroy();
    engine::PackageSystem::SetCacheRoot(cache.string());
    auto* p = engine::PackageSystem::CreatePackage("Bench");
    engine::InitializeParameters params;
    params.Mode = engine::PlayMode::Host;
    params.Remote = std::make_shared<Remote>(s.packageBase + "/Bench");
    // Our time covers initialization and the manifest as well as the download, while `frames`
    // counts the download alone.
    auto start = Clock::now();
    auto init = p->InitializeAsync(params);
    RunFrames(e, [&] { return init->IsDone(); });
    auto manifest = p->UpdatePackageManifestAsync(s.version);
    RunFrames(e, [&] { return manifest->IsDone(); });
    // The 10 matches curl's --parallel-max below; change both together or the ratio compares
    // different loads.
    auto d = p->CreateResourceDownloader(10, 3);
    d->BeginDownload();
    frames += RunFrames(e, [&] { return d->IsDone(); });
    double ours = Seconds(start);
    // The count check catches a run that succeeds without fetching all 100 files. `failed` is
    // never cleared, so one bad pass marks the whole benchmark.
    failed = failed || !d->Succeeded() || d->TotalDownloadCount() != kFiles;

    fs::path out = s.folder / "curl-out";
    fs::remove_all(out);
    // curl does not create missing folders for -o by itself, so the output folder must exist
    // before it runs.
    fs::create_directories(out);
    std::vector<std::string> args = {"curl", "-s", "-f", "--parallel", "--parallel-max", "10"};
    for (int f = 0; f < kFiles; ++f) {
      args.push_back(s.packageBase + "/Bench/" + s.version + "/data/file" + std::to_string(f) +
                     ".bin");
      // curl pairs each -o with a URL in order, so every URL needs its own output argument.
      args.push_back("-o");
      args.push_back((out / ("file" + std::to_string(f) + ".bin")).string());
    }
    start = Clock::now();
    int rc = Run(args);
    double curl = Seconds(start);
    failed = failed || rc != 0;
    // Only our time becomes the benchmark's reported time; curl's appears through the counters.
    state.SetIterationTime(ours);
    oursTimes.push_back(ours);
    curlTimes.push_back(curl);
    ++runs;
  }
  engine::PackageSystem::Destroy();
  if (failed) state.SkipWithError("a download failed");
  // Medians: a loaded machine now and then delays one side at random.
  double ours = Median(oursTimes), curl = Median(curlTimes);
  state.counters["ours_median_ms"] = ours * 1000;
  state.counters["curl_median_ms"] = curl * 1000;
  state.counters["ratio"] = curl > 0 ? ours / curl : 0;
  // Decimal megabytes: 100 x 512,000 bytes / 1e6 = 51.2.
  state.counters["MB"] = kFiles * kFileBytes / 1e6;
  state.counters["download_frames"] = static_cast<double>(frames) / runs;
}
BENCHMARK(BM_PackageUpdateVersusCurlParallel)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

void BM_SceneSwitchFromCompleteCache(benchmark::State& state) {
  engine::Log::SetEcho(false);
  Stand& s = Server();
  fs::path data = s.folder / "data";
  fs::remove_all(data);
  fs::create_directories(data);
  engine::Application::SetPersistentDataPath(data.string());
  PathStatic::PersistentDataPath::Init(data.string());
  auto& settings = engine::Settings::Instance();
  // Both addresses have to be in the settings before ApplySettings is called, and all of this
  // precedes the components that make requests.
  settings.Set("content_base", s.base);
  settings.Set("fallback_content_base", s.base + "/fallback");
  HttpsConfig::ApplySettings();
  GameStatic::UpdateMode = UpdateMode::HostPlayMode;
  engine::PackageSystem::Destroy();
  engine::Engine e(std::make_unique<engine::VirtualClock>());
  e.LoadSceneNow(std::make_unique<engine::Scene>("Init"));
  engine::GameObject* canvas = e.CreateObject("AppCanvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<HotUpdateCtr>();
  auto* switcher = canvas->AddComponent<AssetPackageRequest>();
  // Runs exactly one frame: the first test makes n 1 and continues, the second makes it 2 and
  // stops. The components just added get a frame before the first switch.
  RunFrames(e, [n = 0]() mutable { return ++n > 1; });
  const char* scenes[] = {"HomePage", "EyeCare"};
  // Both packages complete in the cache first.
  for (const char* scene : scenes) {
    // This loop ends on EyeCare, so the first timed switch, to HomePage, is already a change of
    // scene.
    switcher->UpdatePackage(scene);
    RunFrames(e, [&] { return !switcher->IsSwitching(); });
  }
  std::vector<double> times, frames;
  bool failed = false;
  for (auto _ : state) {
    bool called = false;
    auto start = Clock::now();
    // `times` grows by one each pass, so its size alternates the target: 0 gives HomePage, 1
    // EyeCare, 2 HomePage again. Each timed call therefore leaves the scene requested before it.
    switcher->UpdatePackage(scenes[times.size() % 2], [&] { called = true; });
    // Waiting for either condition lets a switch that stops without its callback leave the loop;
    // `called` is then still false and the pass counts as failed.
    frames.push_back(
        static_cast<double>(RunFrames(e, [&] { return called || !switcher->IsSwitching(); })));
    times.push_back(Seconds(start));
    state.SetIterationTime(times.back());
    failed = failed || !called;
  }
  if (failed) state.SkipWithError("a switch did not finish");
  // The median is the steadier figure on a machine shared with other work.
  state.counters["median_ms"] = Median(times) * 1000;
  state.counters["median_frames"] = Median(frames);
  state.counters["min_ms"] =
      times.empty() ? 0 : *std::min_element(times.begin(), times.end()) * 1000;
  state.counters["min_frames"] =
      frames.empty() ? 0 : *std::min_element(frames.begin(), frames.end());
  double sum = 0;
  for (double f : frames) sum += f;
  state.counters["mean_frames"] = frames.empty() ? 0 : sum / frames.size();
  engine::PackageSystem::Destroy();
  SingletonResets::ResetAllForTests();
}
// An even number of iterations gives each of the two scenes the same share, 20 switches.
BENCHMARK(BM_SceneSwitchFromCompleteCache)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
