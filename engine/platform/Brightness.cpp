/*
 * Works out one brightness figure on each call and keeps no result between calls. Read goes
 * through the backlight entries in name order and takes the first with usable numbers; when none
 * has any it parses the setting, and full brightness is the last resort. The folder searched is
 * shared state, so changing it affects later reads.
 */
#include "engine/platform/Brightness.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/Settings.h"

namespace engine {

namespace {

std::string& Folder() {
  static std::string folder = "/sys/class/backlight";
  return folder;
}

bool ReadNumber(const std::filesystem::path& file, double& out) {
  std::ifstream in(file);
  return static_cast<bool>(in >> out);
}

}  // namespace

void Brightness::SetBacklightFolder(std::string folder) {
  Folder() = std::move(folder);
}

float Brightness::Read() {
  std::error_code ec;
  std::vector<std::filesystem::path> lights;
  for (auto it = std::filesystem::directory_iterator(Folder(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    lights.push_back(it->path());
  std::sort(lights.begin(), lights.end());
  for (const auto& light : lights) {
    double now = 0, max = 0;
    // A number that can't be read, or a maximum of 0, moves on to the next light; 300 of 1200
    // gives 0.25.
    if (ReadNumber(light / "brightness", now) && ReadNumber(light / "max_brightness", max) &&
        max > 0)
      return static_cast<float>(std::clamp(now / max, 0.0, 1.0));
  }
  std::string setting = Settings::Instance().Get("screen_brightness");
  double v = 0;
  auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), v);
  // The whole text must be a number in range: "0.5" counts, while "0.5x" and "50" end in 1.
  if (!setting.empty() && error == std::errc() && end == setting.data() + setting.size() &&
      v >= 0 && v <= 1)
    return static_cast<float>(v);
  return 1;
}

}  // namespace engine
