/*
 * Sets up, drives and takes down the headless app that a test runs against. Construction first
 * makes an empty data folder and resets the process-wide state, then creates the optional renderer
 * and the driver that plugs into it; SetUp can then start the server and point the settings at it.
 * Time, scene and input calls all go to the driver, and an error it returns becomes a test failure
 * that does not stop the test body. TearDown ends the driver, and the destructor puts the shared
 * state back, since later tests in the same process use it too.
 */
#include "tests/support/AppFixture.h"
#include "tests/support/BuildPaths.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/platform/AnalyticsSdk.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/Singleton.h"
#include "engine/assets/PackageSystem.h"
#include "engine/core/FrameStep.h"
#include "engine/core/Input.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/store/PrefStore.h"

namespace lumi::testing {
namespace {

int& Counter() {
  static int n = 0;
  return n;
}

// A clean data folder and the app state of a fresh process, before the engine starts.
std::filesystem::path FreshProcess() {
  // The process id keeps parallel test programs apart and the counter keeps fixtures within one
  // program apart: the second fixture of process 4321 gets lumi-app-4321-2.
  auto dir = std::filesystem::temp_directory_path() /
             ("lumi-app-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
  // Process ids are reused, so a folder of the same name may remain from an earlier run.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Application::SetPersistentDataPath(dir.string());
  PathStatic::PersistentDataPath::Init(dir.string());
  engine::PrefStore::CloseShared();
  GameStatic::ResetForTests();
  SingletonResets::ResetAllForTests();
  engine::PackageSystem::Destroy();
  AnalyticsSdk::Instance().ResetForTests();
  UrlOpener::ClearOpened();
  UrlOpener::SetLauncher(nullptr);
  engine::Reachability::SetProvider(nullptr);
  engine::LocalTime::Follow();
  engine::Screen::Reset();
  engine::Time::SetTimeScale(1);
  engine::AudioListener::SetVolume(1);
  engine::Input::Clear();
  // Nothing leaves the machine: until the server is up every endpoint is a loopback port that
  // refuses connections.
  auto& settings = engine::Settings::Instance();
  for (const char* key : {"api_base", "content_base", "fallback_content_base", "log_base"})
    settings.Set(key, "http://127.0.0.1:9");
  settings.Set("service_url", "https://service.example.org/contact");
  // Follows the settings writes, as it does in SetUp once the server's addresses are in.
  HttpsConfig::ApplySettings();
  return dir;
}

// A renderer that cannot be made marks the test as failed and gives null, which MakeDriver
// accepts, so the fixture's constructor still completes.
std::unique_ptr<engine::Backend> HeadlessBackend() {
  engine::BackendOptions options;
  options.Background = engine::Color::Rgb(0xFFF8EC);
  auto b = engine::Backend::CreateHeadless(options);
  if (!b) {
    ADD_FAILURE() << b.ErrorText();
    return nullptr;
  }
  return std::move(b.Value());
}

// The shot hook is static and holds a bare pointer to the backend, so it has to be cleared before
// the backend dies; the fixture's destructor does that.
std::unique_ptr<engine::Driver> MakeDriver(engine::Backend* backend) {
  auto d = std::make_unique<engine::Driver>();
  if (backend) {
    backend->Install(d->GetEngine());
    engine::Driver::SetShotHook([backend](const std::string& p) { return backend->Screenshot(p); });
  }
  return d;
}

}  // namespace

// Members initialise in the order the class declares them, so the state is reset before the
// renderer and driver exist. `engine` and `clock` point into the driver and are invalid once
// TearDown has destroyed it.
AppFixture::AppFixture(AppOptions options)
    : _options(std::move(options)),
      _dataDir(FreshProcess()),
      _backend(_options.Renderer ? HeadlessBackend() : nullptr),
      _driver(MakeDriver(_backend.get())),
      engine(_driver->GetEngine()),
      clock(&_driver->Clock()) {}

// The driver goes first, while the backend, the server and the shared services still exist. The
// backend is a member and dies after this body, when the hook that points to it is already gone.
AppFixture::~AppFixture() {
  _driver.reset();  // when TearDown did not run
  engine::Driver::SetShotHook(nullptr);
  UrlOpener::SetLauncher(nullptr);
  engine::Reachability::SetProvider(nullptr);
  engine::LocalTime::Follow();
  GameStatic::ResetForTests();
  SingletonResets::ResetAllForTests();
  engine::PackageSystem::Destroy();
  engine::PrefStore::CloseShared();
  engine::Screen::Reset();
  _server.reset();
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(_dataDir, ec);
}

// A failed ASSERT returns from here at once, so the settings then keep the refusing loopback
// addresses from FreshProcess.
void AppFixture::SetUp() {
  if (!_options.Server) return;
  DevServer::Config config;
  config.contentDir = _options.ContentDir;
  config.smsCode = SMS_CODE;
  config.args = _options.ServerArgs;
  _server = std::make_unique<DevServer>(config);
  ASSERT_TRUE(_server->Start()) << _server->Error();
  _server->ApplyToSettings();
  HttpsConfig::ApplySettings();
}

void AppFixture::TearDown() {
  _driver.reset();
}

void AppFixture::Step(double seconds) {
  auto r = _driver->Step(seconds);
  if (!r) ADD_FAILURE() << r.ErrorText();
}

void AppFixture::Frames(int frames) {
  _driver->RunFrames(frames);
}

void AppFixture::Seconds(double seconds) {
  // Adding a half before the cast rounds to the nearest frame: with steps of 1/60 s, 0.11 s is 6.6
  // frames and runs 7, while 0.005 s is 0.3 and runs none.
  Frames(static_cast<int>(seconds / engine::Driver::kStep + 0.5));
}

// The limit is real time because the virtual clock can stand still while background work is
// pending. The condition is tested before the limit, so one that already holds returns true
// without running a frame.
bool AppFixture::RunUntil(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    Step();
    // Gives worker threads and the server process real time to make progress between frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool AppFixture::LoadScene(const std::string& path) {
  auto r = _driver->LoadScene(path);
  EXPECT_TRUE(r) << r.ErrorText();
  return static_cast<bool>(r);
}

bool AppFixture::LoadFirstScene() {
  return LoadScene(buildpaths::SourceDir() + "/content/scenes/Init.scene.json");
}

bool AppFixture::Tap(const std::string& path) {
  auto r = _driver->Tap(path);
  EXPECT_TRUE(r) << r.ErrorText();
  return static_cast<bool>(r);
}

bool AppFixture::Type(const std::string& path, const std::string& text) {
  auto r = _driver->Type(path, text);
  EXPECT_TRUE(r) << r.ErrorText();
  return static_cast<bool>(r);
}

// A failed read also gives "", but it records a test failure, which an empty text does not.
std::string AppFixture::TextOf(const std::string& path) {
  auto r = _driver->ReadText(path);
  EXPECT_TRUE(r) << r.ErrorText();
  return r ? r.Value() : "";
}

bool AppFixture::Active(const std::string& path) {
  auto r = _driver->IsActive(path);
  EXPECT_TRUE(r) << r.ErrorText();
  return r && r.Value();
}

bool AppFixture::Shot(const std::string& pngPath) {
  auto r = _driver->Shot(pngPath);
  EXPECT_TRUE(r) << r.ErrorText();
  return static_cast<bool>(r);
}

}  // namespace lumi::testing
