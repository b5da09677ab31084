/*
 * Turns the command line into one of three runs: a scene check, a windowless run or the app in a
 * window. RunLumi parses first and leaves early on errors, help and scene checks, before settings
 * are loaded or the data folder is made. The other runs load the settings, copy the endpoints out
 * of them, set the data folder, then fix the clock and seed; the order matters because the
 * settings may name the data folder. Exit code 2 stands for bad usage or set-up, 1 for a failed
 * check or run, 0 for success.
 */
#include "app/framework/AppLauncher.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/view/BootProbe.h"
#include "engine/backend/Backend.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/SceneReader.h"
#include "engine/testing/Driver.h"
#include "engine/testing/ScriptRunner.h"

namespace {

constexpr const char* FIRST_SCENE = "scenes/Init.scene.json";

struct Options {
  bool Headless = false;
  bool Help = false;
  std::string Script, DataDir, SettingsFile;
  std::string Now;   // "YYYY-MM-DD HH:MM": the local clock starts there
  std::string Seed;  // the random generator's seed
  std::vector<std::string> CheckScenes;
  std::string PackageMedia;  // the build's generated package media, seen by the check
  // Kept apart from CheckScenes so that --check-scene without files still counts as a check and
  // gets its own message instead of opening the app.
  bool Check = false;
  // Empty means the command line was accepted. Parsing goes on after an unknown argument, so the
  // last error is the one reported.
  std::string Error;
};

const char* kUsage =
    "usage: lumi [--data-dir DIR] [--settings FILE]            open the app in a window\n"
    "       lumi --headless [--script FILE] [--data-dir DIR]   run without a window\n"
    "       lumi --check-scene FILE... [--package-media DIR]   validate scene files (DIR: the\n"
    "                                                          build's media/package folder)\n"
    "  --now \"YYYY-MM-DD HH:MM\"  the local date and time start there (tests)\n"
    "  --seed N                  every random draw repeats from run to run (tests)\n";

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like: "--script --headless" makes "--headless" the
    // script name. Advancing the captured i keeps the value from being parsed again as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        o.Error = a + " needs a value";
        return;
      }
      out = argv[++i];
    };
    if (a == "--headless")
      o.Headless = true;
    else if (a == "--script")
      value(o.Script);
    else if (a == "--data-dir")
      value(o.DataDir);
    else if (a == "--settings")
      value(o.SettingsFile);
    else if (a == "--now")
      value(o.Now);
    else if (a == "--seed")
      value(o.Seed);
    else if (a == "--help" || a == "-h")
      o.Help = true;
    else if (a == "--package-media")
      value(o.PackageMedia);
    else if (a == "--check-scene") {
      o.Check = true;
      // Stops at the next argument that begins with "--": "--check-scene a.json b.json
      // --package-media m" collects two files and leaves --package-media to the outer loop.
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
        o.CheckScenes.push_back(argv[++i]);
    } else {
      o.Error = "unknown argument " + a;
    }
  }
  return o;
}

// The option wins over the data_dir setting, which wins over the platform's default. On failure it
// returns false before either holder of the path has been told.
bool PrepareDataFolder(const Options& o) {
  std::string dir = o.DataDir;
  if (dir.empty())
    dir = engine::Settings::Instance().Get("data_dir", engine::Application::DefaultDataPath());
  std::error_code ec;
  // Absolute from the start: cached media are read through file addresses, which take no
  // relative path.
  if (!dir.empty()) dir = std::filesystem::absolute(dir, ec).lexically_normal().string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // Skipped when absolute() failed, because this call would overwrite the error code that explains
  // the failure. A folder that already exists is no error.
  if (!ec) std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "lumi: cannot create the data folder " << dir << ": " << ec.message() << "\n";
    return false;
  }
  engine::Application::SetPersistentDataPath(dir);
  // Init appends "/" and a name, which is why the trailing slash was cut above: "/tmp/lumi/"
  // becomes "/tmp/lumi" and then "/tmp/lumi/packages".
  PathStatic::PersistentDataPath::Init(dir);
  return true;
}

// Returns 2 without files, 1 when problems were found and 0 otherwise. Problems go to standard
// error, the success line to standard output.
int CheckScenes(const std::vector<std::string>& files, const std::string& packageMedia) {
  if (files.empty()) {
    std::cerr << "lumi: --check-scene needs scene files\n";
    return 2;
  }
  auto errors = engine::SceneReader::Check(files, packageMedia);
  for (auto& e : errors) std::cerr << e << "\n";
  if (!errors.empty()) {
    std::cerr << errors.size() << " problem(s) in " << files.size() << " file(s)\n";
    return 1;
  }
  std::cout << files.size() << " scene file(s) OK\n";
  return 0;
}

// The app's paper colour behind every scene (scenes draw their own backgrounds over it).
engine::BackendOptions BackendSettings() {
  engine::BackendOptions b;
  b.Background = engine::Color::Rgb(0xFFF8EC);
  return b;
}

// Fixes the clock and the random seed when asked; false with a message for a malformed value.
bool ApplyTestControls(const Options& o) {
  if (!o.Now.empty() && !engine::LocalTime::Fix(o.Now)) {
    std::cerr << "lumi: --now needs a local date and time \"YYYY-MM-DD HH:MM\", not " << o.Now
              << "\n";
    return false;
  }
  if (!o.Seed.empty()) {
    uint64_t seed = 0;
    auto [end, ec] = std::from_chars(o.Seed.data(), o.Seed.data() + o.Seed.size(), seed);
    // Both tests are needed: "12x" parses as 12 without an error but stops before the end. "-1"
    // fails because an unsigned from_chars takes no minus sign, and a number beyond 64 bits gives
    // a range error.
    if (ec != std::errc() || end != o.Seed.data() + o.Seed.size()) {
      std::cerr << "lumi: --seed needs a whole number of 0 or more, not " << o.Seed << "\n";
      return false;
    }
    engine::Random::Seed(seed);
  }
  return true;
}

// expect-opened URL: the link opener was asked to open URL since the last expect-opened.
engine::Result<void> ExpectOpened(engine::Driver&, const std::string& url) {
  if (url.empty()) return engine::Result<void>::Fail("expect-opened needs an address");
  const auto& opened = UrlOpener::Opened();
  for (const auto& u : opened)
    if (u == url) {
      // A match empties the whole record, not just the entry found. If A and B were both opened,
      // expecting A makes a following expectation of B fail unless B is opened again. A failed
      // expectation leaves the record as it was.
      UrlOpener::ClearOpened();
      return {};
    }
  std::string found;
  for (const auto& u : opened) found += (found.empty() ? "" : ", ") + ("\"" + u + "\"");
  return engine::Result<void>::Fail("expected \"" + url + "\" opened, found " +
                                    (found.empty() ? "nothing opened" : "[" + found + "]"));
}

// Runs the given script, or without one loads the first scene, advances the driver by 1.0 and
// reports success. A script file that cannot be opened gives 2; a failing backend, scene or script
// gives 1.
int RunHeadless(const Options& o) {
  // The backend goes first so that it outlives the engine's systems that use it.
  auto backend = engine::Backend::CreateHeadless(BackendSettings());
  if (!backend) {
    std::cerr << "lumi: " << backend.ErrorText() << "\n";
    return 1;
  }
  engine::Driver driver;
  backend.Value()->Install(driver.GetEngine());
  engine::ScriptRunner::Register("expect-opened", ExpectOpened);
  // The hook holds a plain pointer, so it may be called only while this function's backend is
  // alive.
  engine::Driver::SetShotHook(
      [b = backend.Value().get()](const std::string& path) { return b->Screenshot(path); });
  std::string script;
  // The text is read before any scene is loaded, since LoadsScene decides from it whether the
  // first scene is needed.
  if (!o.Script.empty()) {
    std::ifstream in(o.Script);
    if (!in) {
      std::cerr << "lumi: cannot open the script " << o.Script << "\n";
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    script = ss.str();
  }
  // Without a load line the app starts as it would for a user: its first scene.
  if (!engine::ScriptRunner::LoadsScene(script)) {
    auto loaded = driver.LoadScene(engine::Application::ResourcePath() + "/" + FIRST_SCENE);
    if (!loaded) {
      std::cerr << "lumi: " << loaded.ErrorText() << "\n";
      return 1;
    }
  }
  if (o.Script.empty()) {
    driver.Advance(1.0);
    return 0;
  }
  engine::ScriptRunner runner(driver, std::cout);
  // The script's folder goes along with the text: "tests/a.txt" gives "tests", a bare file name
  // gives an empty string.
  auto r = runner.RunText(script, o.Script, std::filesystem::path(o.Script).parent_path().string());
  if (!r) {
    std::cerr << "lumi: " << r.ErrorText() << "\n";
    return 1;
  }
  std::cout << "script passed: " << o.Script << "\n";
  return 0;
}

int RunWindow() {
  auto backend = engine::Backend::CreateWindowed(BackendSettings());
  if (!backend) {
    std::cerr << "lumi: " << backend.ErrorText() << "\n";
    return 1;
  }
  engine::EngineOptions options;
  options.Headless = false;
  engine::Engine app(std::make_unique<engine::RealClock>(), options);
  // The backend was declared before the engine, so it is destroyed after it, and it is installed
  // before the first scene loads.
  backend.Value()->Install(app);
  // Start-up markers for the boot benchmark (LUMI_BOOT_PROBE); nothing without the switch.
  BootProbe::InstallIfAsked(app);
  if (!engine::LoadSceneFileNow(engine::Application::ResourcePath() + "/" + FIRST_SCENE)) {
    std::cerr << "lumi: the first scene could not be loaded\n";
    return 1;
  }
  backend.Value()->Run(app);
  return 0;
}

}  // namespace

int RunLumi(int argc, char** argv) {
  Options o = Parse(argc, argv);
  // Tested before help, so "--help --bogus" prints the usage to standard error and returns 2.
  if (!o.Error.empty()) {
    std::cerr << "lumi: " << o.Error << "\n" << kUsage;
    return 2;
  }
  if (o.Help) {
    std::cout << kUsage;
    return 0;
  }
  if (o.Check) return CheckScenes(o.CheckScenes, o.PackageMedia);

  auto& settings = engine::Settings::Instance();
  std::string settingsFile =
      o.SettingsFile.empty() ? engine::Settings::DefaultFile() : o.SettingsFile;
  if (auto r = settings.LoadFile(settingsFile); !r) {
    std::cerr << "lumi: " << r.ErrorText() << "\n";
    return 2;
  }
  // Must follow LoadFile and precede the first request: it copies the endpoints into HttpsConfig,
  // from which HttpFromConfig builds addresses.
  HttpsConfig::ApplySettings();
  if (!PrepareDataFolder(o)) return 2;
  if (!ApplyTestControls(o)) return 2;

  if (o.Headless) return RunHeadless(o);
  return RunWindow();
}
