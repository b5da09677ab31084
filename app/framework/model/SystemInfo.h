// SystemInfo: what the Linux system tells about the machine (model, CPU, memory, system), read
// from /proc, /sys, /etc/os-release and uname. Missing sources give "" or 0.
#pragma once
#include <string>

class SystemInfo {
 public:
  static std::string DeviceModel();
  static std::string DeviceName();
  static std::string OperatingSystem();
  static std::string ProcessorType();
  static int ProcessorCount();
  static int ProcessorFrequencyMHz();
  static int SystemMemoryMB();
  // "SDL 2.x.y": the graphics interface version.
  static std::string GraphicsVersion();
};
