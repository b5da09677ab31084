// AppFixture: what an app or page test starts from: the app headless as `lumi --headless` runs it
// (the driver, whose virtual clock stands still while background work is pending, over the headless
// renderer, so `Shot` writes PNGs), the stand-in server started with a fixed SMS code and pointed
// at by the settings, a clean data folder and the app state of a fresh process. Taps go through
// the real event path and fail when something covers the object's centre. Time is named as
// frames (1/60 s) or seconds; one step longer than the engine's frame cap fails the test.
#pragma once
#include <gtest/gtest.h>
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/testing/Driver.h"
#include "tests/support/DevServer.h"

namespace lumi::testing {

struct AppOptions {
  bool Server = true;  // start the stand-in server and point the app's settings at it
  std::string ContentDir = buildpaths::BinaryDir() + "/packages";  // what the server serves
  std::vector<std::string> ServerArgs;                   // extra switches
  bool Renderer = true;  // the headless renderer and its font measurer (for shots and text sizes)
};

class AppFixture : public ::testing::Test {
 public:
  static constexpr const char* SMS_CODE = "246810";  // every SMS code of the server

 protected:
  explicit AppFixture(AppOptions options = {});
  ~AppFixture() override;
  // Starts the server; a test whose server does not come up fails here.
  void SetUp() override;
  // Ends the engine while the test's own members (that its callbacks may use) still live; a
  // derived TearDown calls it last.
  void TearDown() override;

  engine::Driver& Driver() { return *_driver; }
  DevServer& Server() { return *_server; }
  bool HasServer() const { return _server != nullptr; }
  const std::filesystem::path& DataDir() const { return _dataDir; }

  // Time.
  void Step(double seconds = engine::Driver::kStep);
  void Frames(int frames);
  // Whole frames covering `seconds` (rounded to the nearest frame).
  void Seconds(double seconds);
  void Advance(double seconds) { Seconds(seconds); }
  // Frames until `done` holds; false after `seconds` of real time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 30);

  // Scenes and input, each failing the test with the driver's message.
  bool LoadScene(const std::string& path);
  // The app's first scene (content/scenes/Init.scene.json), as a start-up loads it.
  bool LoadFirstScene();
  bool Tap(const std::string& path);
  bool Type(const std::string& path, const std::string& text);
  void PressBack() { _driver->PressBack(); }
  std::string TextOf(const std::string& path);
  bool Active(const std::string& path);
  bool Shot(const std::string& pngPath);

 private:
  AppOptions _options;
  std::filesystem::path _dataDir;
  std::unique_ptr<DevServer> _server;         // outlives the engine and its connections
  std::unique_ptr<engine::Backend> _backend;  // outlives the engine's systems that use it
  std::unique_ptr<engine::Driver> _driver;

 protected:
  engine::Engine& engine;
  engine::VirtualClock* clock;
};

}  // namespace lumi::testing
