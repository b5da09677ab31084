// AnalyticsSdk: our own stand-in for the analytics and attribution SDK, which cannot be had on
// this platform. It keeps the SDK's life cycle (pre-initialise with the app key, initialise with
// the default configuration) and its two events (registration, login) with their custom
// properties: each accepted event is recorded (the last EventLimit) and logged by kind and type,
// never with the app key or any property value such as the phone number. Outcomes are Results.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

class AnalyticsSdk {
 public:
  using Properties = std::map<std::string, std::string>;
  // Setting key of the app key and its compiled-in default (16 lowercase hexadecimal characters).
  static constexpr const char* KeySetting = "analytics_key";
  static constexpr const char* DefaultKey = "3b9f5c2e8a417d60";
  static constexpr size_t EventLimit = 100;

  enum class EventKind { Register, Login };
  struct Event {
    EventKind Kind = EventKind::Login;
    std::string Type;                   // register or login type
    std::optional<std::string> Status;  // absent for a registration
    Properties Custom;
  };

  static AnalyticsSdk& Instance();
  // True for 16 lowercase hexadecimal characters.
  static bool IsValidKey(const std::string& key);

  engine::Result<void> PreInit(const std::string& appKey);
  // Full initialisation with every option at its default; needs a pre-initialisation first.
  engine::Result<void> Init(const std::string& appKey);
  engine::Result<void> RegisterEvent(const std::string& registerType,
                                     const std::optional<std::string>& registerStatus,
                                     const Properties& custom);
  engine::Result<void> LoginEvent(const std::string& loginType,
                                  const std::optional<std::string>& loginStatus,
                                  const Properties& custom);

  bool IsPreInitialised() const { return _preInitialised; }
  bool IsInitialised() const { return _initialised; }
  const std::vector<Event>& Events() const { return _events; }
  // A fresh process's state (tests only).
  void ResetForTests();

 private:
  engine::Result<void> Send(Event event);

  bool _preInitialised = false;
  bool _initialised = false;
  std::string _key;
  std::vector<Event> _events;
};
