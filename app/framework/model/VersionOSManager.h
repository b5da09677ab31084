// VersionOSManager: the app and device description, collected once per process on first use: the
// record Config (22 labelled text values, sent as JSON with the click log and the code login) and
// the multi-line text VersionStart (sent with every error report). The device identifier is a
// random id kept in the preference store, never a machine id.
#pragma once
#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/HttpRecord.h"
#include "app/framework/tools/Singleton.h"

class VersionOSManager : public Singleton<VersionOSManager> {
 public:
  struct VersionOSConfig {
    std::string version;
    std::string platform;
    std::string productName;
    std::string deviceModel;
    std::string deviceName;
    std::string deviceType;
    std::string systemMemorySize;
    std::string operatingSystem;
    std::string deviceUniqueIdentifier;
    std::string processorType;
    std::string processorCount;
    std::string processorFrequency;
    std::string graphicsDeviceID;
    std::string graphicsDeviceName;
    std::string graphicsMemorySize;
    std::string graphicsDeviceType;
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceVendorID;
    std::string graphicsDeviceVersion;
    std::string graphicsMultiThreaded;
    std::string supportedRenderTargetCount;
    std::string Screen;
    LUMI_JSON_RECORD(VersionOSConfig, version, platform, productName, deviceModel, deviceName,
                     deviceType, systemMemorySize, operatingSystem, deviceUniqueIdentifier,
                     processorType, processorCount, processorFrequency, graphicsDeviceID,
                     graphicsDeviceName, graphicsMemorySize, graphicsDeviceType,
                     graphicsDeviceVendor, graphicsDeviceVendorID, graphicsDeviceVersion,
                     graphicsMultiThreaded, supportedRenderTargetCount, Screen)
  };

  // Preference key of the device identifier.
  static constexpr const char* DeviceIdKey = "DeviceUniqueIdentifier";

  VersionOSManager();

  VersionOSConfig& Config() { return _config; }
  void SetConfig(VersionOSConfig config) { _config = std::move(config); }
  const std::string& VersionStart() const { return _versionInfo; }
  // The record as compact JSON, keys in declaration order.
  std::string GetVersionOSInfo() const;
  // System memory in megabytes, read anew.
  static int GetSystemMemorySize();

 private:
  void Init();

  std::string _versionInfo;
  VersionOSConfig _config;
};
