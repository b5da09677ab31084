/*
 * Builds the app and device description in two forms at once. The constructor runs Init, which
 * fills each record field with a Chinese label plus its value and appends the same string as a
 * line of the report text. Because labels are part of the values, they also appear in the JSON.
 * Replacing the record later through SetConfig leaves the text as Init built it.
 */
#include "app/framework/model/VersionOSManager.h"

#include <random>

#include "app/framework/model/SystemInfo.h"
#include "app/framework/tools/LocalPrefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace {

// A random 128-bit id, made once and kept in the preference store.
std::string DeviceId() {
  std::string id = LocalPrefs::GetString(VersionOSManager::DeviceIdKey);
  // Only the length is checked; a missing id or one of another length is replaced by a new one.
  if (id.size() == 32) return id;
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  id.clear();
  for (int i = 0; i < 8; ++i) {
    unsigned v = rd();
    // Four hex digits come from the low 16 bits of each draw, lowest first, so 0x1234abcd adds
    // "dcba"; eight draws give the 32 characters tested above.
    for (int k = 0; k < 4; ++k) id += hex[(v >> (k * 4)) & 0xF];
  }
  LocalPrefs::SetString(VersionOSManager::DeviceIdKey, id);
  return id;
}

}  // namespace

VersionOSManager::VersionOSManager() {
  Init();
}

int VersionOSManager::GetSystemMemorySize() {
  return SystemInfo::SystemMemoryMB();
}

std::string VersionOSManager::GetVersionOSInfo() const {
  return HttpRecord::Write(_config);
}

void VersionOSManager::Init() {
  // The phone number goes into the text only, not the record, and is the one held when Init runs.
  _versionInfo = "用户手机:" + Str(GameStatic::User_phone) + "\n";
  VersionOSConfig& c = _config;
  // Lines follow the order of the calls below, which differs from the record's declaration order
  // that the JSON uses.
  auto line = [this](const std::string& value) { _versionInfo += value + "\n"; };
  c.productName = "软件名称:" + engine::Application::ProductName();
  line(c.productName);
  c.platform = "获取平台:" + std::string("Android");  // the platform value the backend knows
  line(c.platform);
  c.version = "软件版本号:" + engine::Application::Version();
  line(c.version);
  c.operatingSystem = "操作系统:" + SystemInfo::OperatingSystem();
  line(c.operatingSystem);
  c.Screen = "显卡分辨率:" + std::to_string(engine::Screen::Width()) + "*" +
             std::to_string(engine::Screen::Height());
  line(c.Screen);
  c.deviceModel = "设备模型:" + SystemInfo::DeviceModel();
  line(c.deviceModel);
  c.deviceName = "设备名称:" + SystemInfo::DeviceName();
  line(c.deviceName);
  c.deviceType = "设备类型:Desktop";
  line(c.deviceType);
  c.systemMemorySize = "系统内存（M）:" + std::to_string(SystemInfo::SystemMemoryMB());
  line(c.systemMemorySize);
  c.deviceUniqueIdentifier = "设备唯一标识符:" + DeviceId();
  line(c.deviceUniqueIdentifier);
  // When the source has no value, the field still carries its label, here "CPU类型:" alone.
  c.processorType = "CPU类型:" + SystemInfo::ProcessorType();
  line(c.processorType);
  c.processorCount = "CPU处理核数:" + std::to_string(SystemInfo::ProcessorCount());
  line(c.processorCount);
  c.processorFrequency = "CPU处理器的频率:" + std::to_string(SystemInfo::ProcessorFrequencyMHz());
  line(c.processorFrequency);
  // The renderer is SDL's (software in headless runs): no graphics card is addressed directly.
  c.graphicsDeviceID = "显卡ID:0";
  line(c.graphicsDeviceID);
  c.graphicsDeviceName = "显卡名称:SDL2 Renderer";
  line(c.graphicsDeviceName);
  c.graphicsMemorySize = "显存（M）:0";
  line(c.graphicsMemorySize);
  c.graphicsDeviceType = "显卡类型:SDL2";
  line(c.graphicsDeviceType);
  c.graphicsDeviceVendor = "显卡供应商:SDL";
  line(c.graphicsDeviceVendor);
  c.graphicsDeviceVendorID = "显卡供应唯一ID:0";
  line(c.graphicsDeviceVendorID);
  c.graphicsDeviceVersion = "显卡版本号:" + SystemInfo::GraphicsVersion();
  line(c.graphicsDeviceVersion);
  c.graphicsMultiThreaded = "显卡是否支持多线程渲染:False";
  line(c.graphicsMultiThreaded);
  c.supportedRenderTargetCount = "支持的渲染目标数量:1";
  // Added without the helper so that the text does not end in a line break.
  _versionInfo += c.supportedRenderTargetCount;
}
