/*
 * Loads the first scene into the engine and gives tests access to its objects by path.
 * LoadFirstScene comes first, as it also sets ctr and stack; Active, TextOf and Press all look up
 * through Object, which records a failure for a wrong path. Press and PressBack end with a Step,
 * so a frame has run when they return. Log messages gather in logLines from construction on, and
 * LogHas and LogCount search them.
 */
#include "tests/support/StartupFixture.h"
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
  return buildpaths::SourceDir() + "/content/scenes/Init.scene.json";
}

StartupFixture::StartupFixture() : AppFixture(lumi::testing::AppOptions{false, "", {}}) {
  dataDir = DataDir();
  _logHandler =
      engine::Log::AddHandler([this](const std::string& m, const std::string& st, engine::LogType) {
        logLines.push_back(m + (st.empty() ? "" : "\n" + st));
      });
}

StartupFixture::~StartupFixture() {
  // The handler writes to logLines through this, so it has to go before the members are destroyed.
  engine::Log::RemoveHandler(_logHandler);
}

void StartupFixture::LoadFirstScene() {
  auto report = engine::SceneReader::ReadFile(FirstScenePath());
  // These failures do not end the method, so every reader error is reported before a missing scene
  // stops it.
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
  // An inactive object just gives false; a missing one gives false and fails the test as well.
  auto* g = Object(path);
  return g && g->ActiveInHierarchy();
}

std::string StartupFixture::TextOf(const std::string& path) {
  auto* g = Object(path);
  // A missing object and a missing component both end as null here, so the caller gets a recorded
  // failure and an empty string, not a crash.
  auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
  EXPECT_TRUE(t) << "no text at " << path;
  return t ? t->GetText() : "";
}

void StartupFixture::Press(const std::string& path) {
  auto* g = Object(path);
  auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
  // A failed assertion returns from Press only; the calling test goes on with the failure
  // recorded.
  ASSERT_TRUE(b) << "no button at " << path;
  b->Press();
  Step();
}

void StartupFixture::PressBack() {
  engine::Input::PushKey(engine::Key::Back);
  Step();
}

bool StartupFixture::LogHas(const std::string& text) const {
  return LogCount(text) > 0;
}

// Counts log entries, not occurrences: a message and its stack trace form one entry, which adds
// one even if the text is in both.
int StartupFixture::LogCount(const std::string& text) const {
  int n = 0;
  for (auto& l : logLines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace startup
