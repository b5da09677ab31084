// Boot of the lumi command against a local lumi-devserver serving the built package tree: the
// time from spawning the process to its first rendered frame of the splash, and the resident
// memory once the boot has reached the login package. Headless: the first frame is the first
// screenshot of a script (and its virtual clock runs the 4.1 s splash at once). Window: needs a
// display (run under `xvfb-run -a`); LUMI_BOOT_PROBE makes the app print its markers. Each
// iteration starts from a fresh data folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The build folder: this program lives in <build>/bench/.
fs::path BuildDir() {
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// A child process whose stdout and stderr come through a pipe that is read line by line.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("LUMI_", 0) != 0) envText.push_back(*e);
    for (auto& [k, v] : env) envText.push_back(k + "=" + v);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    Started = Clock::now();
    if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    _fd = fds[0];
  }
  ~Child() {
    if (_pid > 0) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
    if (_fd >= 0) close(_fd);
  }
  bool Ok() const { return _pid > 0; }
  pid_t Pid() const { return _pid; }

  // Reads until a line containing `text` arrives; the time it arrived, or nothing on timeout.
  std::optional<Clock::time_point> WaitFor(const std::string& text, double timeoutSeconds,
                                           std::string* line = nullptr) {
    auto until = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (Clock::now() < until) {
      size_t nl;
      while ((nl = _buffer.find('\n')) != std::string::npos) {
        std::string l = _buffer.substr(0, nl);
        _buffer.erase(0, nl + 1);
        if (l.find(text) != std::string::npos) {
          if (line) *line = l;
          return Clock::now();
        }
      }
      pollfd p{_fd, POLLIN, 0};
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
      if (poll(&p, 1, left > 0 ? left : 0) <= 0) continue;
      char chunk[4096];
      ssize_t n = read(_fd, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      _buffer.append(chunk, static_cast<size_t>(n));
    }
    return std::nullopt;
  }

  Clock::time_point Started;

 private:
  pid_t _pid = -1;
  int _fd = -1;
  std::string _buffer;
};

// Waits until a file named `name` is closed after writing in `folder` (inotify, so the moment is
// exact); the time it was, or nothing on timeout. The watch must exist before the file is written.
class FileWatch {
 public:
  explicit FileWatch(const fs::path& folder) {
    _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd >= 0) inotify_add_watch(_fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
  }
  ~FileWatch() {
    if (_fd >= 0) close(_fd);
  }
  std::optional<Clock::time_point> WaitFor(const std::string& name, double timeoutSeconds) {
    auto until = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    alignas(inotify_event) char buffer[4096];
    while (Clock::now() < until) {
      pollfd p{_fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      ssize_t n = read(_fd, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        auto* e = reinterpret_cast<inotify_event*>(buffer + at);
        if (e->len > 0 && name == e->name) return Clock::now();
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return std::nullopt;
  }

 private:
  int _fd = -1;
};

// Resident memory of a process in MiB.
double ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

struct Server {
  std::unique_ptr<Child> process;
  std::string base;
};

Server& DevServer() {
  static Server server;
  if (!server.process) {
    fs::path build = BuildDir();
    server.process = std::make_unique<Child>(
        std::vector<std::string>{(build / "tools/lumi-devserver/lumi-devserver").string(), "--port",
                                 "0", "--content", (build / "packages").string()},
        std::map<std::string, std::string>{});
    std::string line;
    if (server.process->WaitFor("listening on ", 10, &line))
      server.base = line.substr(line.find("http"));
  }
  return server;
}

std::map<std::string, std::string> AppEnv(const fs::path& folder) {
  const std::string& base = DevServer().base;
  return {{"LUMI_API_BASE", base},
          {"LUMI_CONTENT_BASE", base},
          {"LUMI_FALLBACK_CONTENT_BASE", base + "/fallback"},
          {"LUMI_LOG_BASE", base},
          {"XDG_CONFIG_HOME", (folder / "config").string()}};
}

fs::path FreshFolder(const char* kind) {
  fs::path folder = fs::temp_directory_path() /
                    ("lumi-boot-" + std::string(kind) + "-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void BM_BootHeadless(benchmark::State& state) {
  if (DevServer().base.empty()) return state.SkipWithError("lumi-devserver did not start");
  double rssSum = 0, loginSum = 0;
  for (auto _ : state) {
    fs::path folder = FreshFolder("headless");
    fs::path shots = folder / "shots";
    fs::create_directories(shots);
    fs::path script = folder / "boot.lumi";
    // A script's output lines are buffered; the screenshots themselves mark the moments.
    std::ofstream(script) << "frames 1\nshot " << (shots / "first.png").string()
                          << "\nwait 4.2\nwait 5\nexpect-text Canvas/Title 登录注册\nshot "
                          << (shots / "login.png").string() << "\nwait 100000\n";
    FileWatch watch(shots);
    Child lumi({(BuildDir() / "app/lumi").string(), "--headless", "--script", script.string(),
                "--data-dir", (folder / "data").string()},
               AppEnv(folder));
    auto first = watch.WaitFor("first.png", 60);
    auto login = watch.WaitFor("login.png", 120);
    if (!first || !login)
      return state.SkipWithError("the headless boot did not reach the login package");
    state.SetIterationTime(std::chrono::duration<double>(*first - lumi.Started).count());
    rssSum += ResidentMiB(lumi.Pid());
    loginSum += std::chrono::duration<double>(*login - lumi.Started).count();
  }
  state.counters["rss_at_login_MiB"] = rssSum / static_cast<double>(state.iterations());
  state.counters["login_package_s"] = loginSum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BootHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The headless boot to its first splash PNG beside the bare SDL2 program that draws one line of
// text on a surface of the same size and writes it as a PNG: ten runs of each, alternating, and the
// ratio of the medians.
void BM_BootHeadlessVersusBare(benchmark::State& state) {
  if (DevServer().base.empty()) return state.SkipWithError("lumi-devserver did not start");
  std::string font;
  if (FILE* p = popen("fc-match -f '%{file}' 'WenQuanYi Micro Hei'", "r")) {
    char buf[512] = {};
    if (fgets(buf, sizeof buf, p)) font = buf;
    pclose(p);
  }
  if (font.empty()) return state.SkipWithError("fc-match found no font");
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  for (auto _ : state) {
    std::vector<double> ours, bare;
    for (int run = 0; run < 10; ++run) {
      fs::path folder = FreshFolder("versus");
      fs::path shots = folder / "shots";
      fs::create_directories(shots);
      {
        fs::path script = folder / "boot.lumi";
        std::ofstream(script) << "frames 1\nshot " << (shots / "first.png").string() << "\n";
        FileWatch watch(shots);
        Child lumi({(BuildDir() / "app/lumi").string(), "--headless", "--script", script.string(),
                    "--data-dir", (folder / "data").string()},
                   AppEnv(folder));
        auto first = watch.WaitFor("first.png", 60);
        if (!first) return state.SkipWithError("the headless boot wrote no first frame");
        ours.push_back(std::chrono::duration<double>(*first - lumi.Started).count());
      }
      {
        FileWatch watch(shots);
        Child peer({(BuildDir() / "bench/lumi-bare-splash").string(), font,
                    (shots / "bare.png").string()},
                   {});
        auto done = watch.WaitFor("bare.png", 60);
        if (!done) return state.SkipWithError("the bare program wrote no PNG");
        bare.push_back(std::chrono::duration<double>(*done - peer.Started).count());
      }
      fs::remove_all(folder);
    }
    double a = median(ours), b = median(bare);
    state.SetIterationTime(a);
    state.counters["lumi_ms"] = a * 1000;
    state.counters["bare_ms"] = b * 1000;
    state.counters["ratio"] = b > 0 ? a / b : 0;
  }
}
BENCHMARK(BM_BootHeadlessVersusBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BootWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display (run under xvfb-run -a)");
  if (DevServer().base.empty()) return state.SkipWithError("lumi-devserver did not start");
  double rssSum = 0, loginSum = 0;
  for (auto _ : state) {
    fs::path folder = FreshFolder("window");
    auto env = AppEnv(folder);
    env.emplace("LUMI_BOOT_PROBE", "1");
    Child lumi({(BuildDir() / "app/lumi").string(), "--data-dir", (folder / "data").string()}, env);
    auto first = lumi.WaitFor("boot: first frame rendered", 60);
    auto login = lumi.WaitFor("boot: scene LoginRegister", 120);
    if (!first || !login)
      return state.SkipWithError("the window boot did not reach the login package");
    state.SetIterationTime(std::chrono::duration<double>(*first - lumi.Started).count());
    rssSum += ResidentMiB(lumi.Pid());
    loginSum += std::chrono::duration<double>(*login - lumi.Started).count();
  }
  state.counters["rss_at_login_MiB"] = rssSum / static_cast<double>(state.iterations());
  state.counters["login_package_s"] = loginSum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BootWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
