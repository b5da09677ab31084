/*
 * Gathers machine facts from small text files and system calls. FirstLine and Field read the files
 * and pass their results through Trim, so an unreadable file or absent key ends as an empty string
 * that the public methods can test for a fallback. Nothing is cached, so each call reads its
 * source again.
 */
#include "app/framework/model/SystemInfo.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace {

std::string Trim(std::string s) {
  // Quotes are stripped along with blanks because os-release values may be quoted.
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\t' || s.back() == '"'))
    s.pop_back();
  size_t start = s.find_first_not_of(" \t\"");
  return start == std::string::npos ? "" : s.substr(start);
}

std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return Trim(line);
}

// The value after "key" and a separator in a "key<sep>value" file.
std::string Field(const char* path, const std::string& key, char separator) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    size_t at = line.find(separator);
    if (at == std::string::npos) continue;
    // The prefix test above also lets longer keys through; this one demands the whole key, after
    // removing padding such as the tab in "model name\t: X".
    if (Trim(line.substr(0, at)) != key) continue;
    return Trim(line.substr(at + 1));
  }
  return "";
}

}  // namespace

std::string SystemInfo::DeviceModel() {
  std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  // Trimming the joined text removes the stray space left when vendor or product is missing.
  std::string model = Trim(vendor + " " + product);
  if (!model.empty()) return model;
  utsname u{};
  return uname(&u) == 0 ? u.machine : "";
}

std::string SystemInfo::DeviceName() {
  // One byte less than the buffer is offered below, so the last zero always ends the string.
  char host[256] = {0};
  if (gethostname(host, sizeof host - 1) != 0) return "";
  return host;
}

std::string SystemInfo::OperatingSystem() {
  std::string name = Field("/etc/os-release", "PRETTY_NAME", '=');
  utsname u{};
  std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
  return name.empty() ? kernel : name + " (" + kernel + ")";
}

std::string SystemInfo::ProcessorType() {
  return Field("/proc/cpuinfo", "model name", ':');
}

int SystemInfo::ProcessorCount() {
  // The standard allows 0 here when the count is unknown.
  return static_cast<int>(std::thread::hardware_concurrency());
}

int SystemInfo::ProcessorFrequencyMHz() {
  std::string khz = FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  // The file holds kHz: 3600000 becomes 3600.
  if (!khz.empty()) return std::atoi(khz.c_str()) / 1000;
  std::string mhz = Field("/proc/cpuinfo", "cpu MHz", ':');
  // Adding 0.5 rounds to the nearest MHz: 2893.6 becomes 2894.
  return mhz.empty() ? 0 : static_cast<int>(std::atof(mhz.c_str()) + 0.5);
}

int SystemInfo::SystemMemoryMB() {
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return 0;
  // Widened before multiplying so the byte count fits where long has 32 bits: 4194304 pages of
  // 4096 bytes give 16384.
  return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

std::string SystemInfo::GraphicsVersion() {
  SDL_version v;
  SDL_GetVersion(&v);
  return "SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
         std::to_string(v.patch);
}
