// VisualTestFixture: the acuity test's scene in a headless app: a data folder of its own (so a
// preference store of its own), the offscreen renderer for shots, and the steps of a user.
#pragma once
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/tools/Singleton.h"
#include "engine/backend/Backend.h"
#include "engine/media/Texture.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/store/PrefStore.h"
#include "engine/testing/Driver.h"

namespace visual_test {

inline std::string ContentDir() {
  return buildpaths::TestDir() + "/../content";
}

// Black pixels of a picture: their bounding box, or an empty box.
struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return y1 - y0 + 1; }
  bool Empty() const { return x1 < x0; }
};

inline bool IsBlack(const engine::Texture& t, int x, int y) {
  const uint8_t* p = t.Pixels() + (static_cast<size_t>(y) * t.Width() + x) * 4;
  return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
}

inline Box BlackBox(const engine::Texture& t) {
  Box b{t.Width(), t.Height(), -1, -1};
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x)
      if (IsBlack(t, x, y)) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  if (b.x1 < 0) return {};
  return b;
}

// The side of the black box whose edge line is not all black: where the E opens.
inline std::string OpenSide(const engine::Texture& t, const Box& b) {
  bool left = false, right = false, top = false, bottom = false;
  for (int y = b.y0; y <= b.y1; ++y) {
    left |= !IsBlack(t, b.x0, y);
    right |= !IsBlack(t, b.x1, y);
  }
  for (int x = b.x0; x <= b.x1; ++x) {
    top |= !IsBlack(t, x, b.y0);
    bottom |= !IsBlack(t, x, b.y1);
  }
  std::string open;
  if (right) open += "Right";
  if (top) open += "Up";
  if (left) open += "Left";
  if (bottom) open += "Down";
  return open;
}

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lumi-vision-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    _data = tmpl;
    engine::Screen::Reset();
    engine::Application::SetPersistentDataPath(_data);
    PathStatic::PersistentDataPath::Init(_data);
    GameStatic::ResetForTests();
    SingletonResets::ResetAllForTests();
    engine::PrefStore::CloseShared();
    auto backend = engine::Backend::CreateHeadless();
    ASSERT_TRUE(backend.Ok()) << backend.ErrorText();
    _backend = std::move(backend.Value());
    _driver = std::make_unique<engine::Driver>();
    _backend->Install(_driver->GetEngine());
  }
  void TearDown() override {
    _driver.reset();
    _backend.reset();
    engine::PrefStore::CloseShared();
    GameStatic::ResetForTests();
    engine::Application::SetPersistentDataPath("");
    PathStatic::PersistentDataPath::Init("");
    engine::Screen::Reset();
    std::error_code ec;
    std::filesystem::remove_all(_data, ec);
  }

  engine::Driver& D() { return *_driver; }
  void Load(const std::string& packageScene) {
    auto r = D().LoadScene(ContentDir() + "/packages/" + packageScene);
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    D().RunFrames(2);
  }
  void Tap(const std::string& path) {
    auto r = D().Tap(path);
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    D().RunFrames(1);
  }
  std::string TextOf(const std::string& path) {
    auto r = D().ReadText(path);
    return r.Ok() ? r.Value() : "<" + r.ErrorText() + ">";
  }
  bool Active(const std::string& path) {
    auto r = D().IsActive(path);
    return r.Ok() && r.Value();
  }
  // A shot of the screen as it stands, read back as pixels (owned by the caller's scope).
  engine::Texture* Shot(const std::string& name) {
    std::string path = _data + "/" + name;
    auto r = _backend->Screenshot(path);
    EXPECT_TRUE(r.Ok()) << r.ErrorText();
    auto t = engine::Texture::FromFile(path);
    EXPECT_TRUE(t.Ok()) << t.ErrorText();
    return t.Ok() ? t.Value() : nullptr;
  }
  template <typename T>
  T* Component(const std::string& path) {
    engine::GameObject* g = D().Find(path);
    return g ? g->GetComponent<T>() : nullptr;
  }

  std::string _data;
  std::unique_ptr<engine::Backend> _backend;
  std::unique_ptr<engine::Driver> _driver;
};

}  // namespace visual_test
