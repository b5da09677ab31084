// Helpers of the content-package tests: temporary folders, files, PNG pictures and zip bundles
// made with the real libraries, a package source folder of N files, remote addresses on the
// stand-in server, and frames run until a condition holds while sockets and the file worker work.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/PackageInit.h"
#include "engine/core/Engine.h"

namespace assettest {

class TempDir {
 public:
  explicit TempDir(const std::string& tag = "assets");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return _path; }
  std::string operator/(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

// A PNG of w x h pixels filled with one colour (SDL2_image's encoder).
std::string PngBytes(int w, int h, uint32_t rgba = 0xFF8040FF);
// A zip archive (libzip) holding the entries in order.
std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries);

// Writes a package source folder: `files` name -> bytes.
void WritePackageSource(const std::string& folder, const std::map<std::string, std::string>& files);
// A minimal scene file whose root object is named `root`.
std::string SceneJson(const std::string& sceneName, const std::string& root);

// Main and fallback bases of one package on a server (or anything else).
class TestRemote : public engine::IRemoteServices {
 public:
  TestRemote(std::string main, std::string fallback)
      : Main(std::move(main)), Fallback(std::move(fallback)) {}
  std::string GetRemoteMainURL(const std::string& fileName) override {
    return Main + "/" + fileName;
  }
  std::string GetRemoteFallbackURL(const std::string& fileName) override {
    return Fallback + "/" + fileName;
  }
  std::string Main, Fallback;
};

// Runs a program found on PATH with these arguments (no shell); its exit code, -1 when it could
// not run. Output goes to /dev/null.
int RunProgram(const std::vector<std::string>& argv);
// Small media made by ffmpeg from its built-in sources into `folder`; "" when ffmpeg is missing.
struct TestMedia {
  std::string Mp3, Gif, Mp4;
};
TestMedia MakeTestMedia(const std::string& folder);

// Runs frames of 1/60 s (with a short real sleep each) until `done` holds or `realSeconds` pass.
bool RunUntil(engine::Engine& engine, engine::VirtualClock& clock,
              const std::function<bool()>& done, double realSeconds = 30);

}  // namespace assettest
