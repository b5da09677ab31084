// Application: what the platform tells about the running app: its persistent data folder (XDG
// data home, or a folder set with --data-dir / the "data_dir" setting), version and product name;
// and quitting.
#pragma once
#include <string>

namespace engine {

class Application {
 public:
  // "" until set; the app sets it once at start.
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static std::string DefaultDataPath();
  // The folder of built-in content (scenes, pictures, data assets): the "resource_dir" setting,
  // else the content/ folder of the source tree the app was built from.
  static std::string ResourcePath();
  static std::string Version();      // "1.0.0"
  static std::string ProductName();  // "Lumi"
  static void Quit();
};

}  // namespace engine
