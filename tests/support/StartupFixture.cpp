#include "tests/support/StartupFixture.h"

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
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/SceneReader.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace startup {

std::string FirstScenePath() {
  return std::string(LUMI_SOURCE_DIR) + "/content/scenes/Init.scene.json";
}

namespace {
int& Counter() {
  static int n = 0;
  return n;
}
}  // namespace

StartupFixture::StartupFixture() {
  dataDir = std::filesystem::temp_directory_path() /
            ("lumi-startup-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  engine::Application::SetPersistentDataPath(dataDir.string());
  PathStatic::PersistentDataPath::Init(dataDir.string());
  engine::PrefStore::CloseShared();
  GameStatic::ResetForTests();
  SingletonResets::ResetAllForTests();
  engine::PackageSystem::Destroy();
  AnalyticsSdk::Instance().ResetForTests();
  UrlOpener::ClearOpened();
  UrlOpener::SetLauncher(nullptr);
  engine::Reachability::SetProvider(nullptr);
  engine::Screen::Reset();
  engine::Time::SetTimeScale(1);
  engine::AudioListener::SetVolume(1);
  engine::Input::Clear();
  // Nothing leaves the machine: every endpoint is a loopback port that refuses connections until
  // a test points the settings at a stand-in server.
  auto& settings = engine::Settings::Instance();
  for (const char* key : {"api_base", "content_base", "fallback_content_base", "log_base"})
    settings.Set(key, "http://127.0.0.1:9");
  settings.Set("service_url", "https://service.example.org/contact");
  HttpsConfig::ApplySettings();
  _logHandler =
      engine::Log::AddHandler([this](const std::string& m, const std::string& st, engine::LogType) {
        logLines.push_back(m + (st.empty() ? "" : "\n" + st));
      });
}

StartupFixture::~StartupFixture() {
  engine::Log::RemoveHandler(_logHandler);
  engine::Reachability::SetProvider(nullptr);
  UrlOpener::SetLauncher(nullptr);
  GameStatic::ResetForTests();
  SingletonResets::ResetAllForTests();
  engine::PackageSystem::Destroy();
  engine::PrefStore::CloseShared();
  engine::Screen::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

void StartupFixture::LoadFirstScene() {
  auto report = engine::SceneReader::ReadFile(FirstScenePath());
  for (auto& e : report.Errors) ADD_FAILURE() << e;
  ASSERT_TRUE(report.Built);
  engine.LoadSceneNow(std::move(report.Built));
  ctr = HotUpdateCtr::Instance.Get();
  stack = SetActiveRequest::Instance.Get();
  ASSERT_TRUE(ctr);
  ASSERT_TRUE(stack);
}

engine::GameObject* StartupFixture::Object(const std::string& path) {
  engine::GameObject* g = engine.Find(path);
  EXPECT_TRUE(g) << "no object at " << path;
  return g;
}

bool StartupFixture::Active(const std::string& path) {
  auto* g = Object(path);
  return g && g->ActiveInHierarchy();
}

std::string StartupFixture::TextOf(const std::string& path) {
  auto* g = Object(path);
  auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
  EXPECT_TRUE(t) << "no text at " << path;
  return t ? t->GetText() : "";
}

void StartupFixture::Press(const std::string& path) {
  auto* g = Object(path);
  auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
  ASSERT_TRUE(b) << "no button at " << path;
  b->Press();
  Step();
}

void StartupFixture::PressBack() {
  engine::Input::PushKey(engine::Key::Back);
  Step();
}

bool StartupFixture::RunUntil(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool StartupFixture::LogHas(const std::string& text) const {
  return LogCount(text) > 0;
}

int StartupFixture::LogCount(const std::string& text) const {
  int n = 0;
  for (auto& l : logLines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace startup
