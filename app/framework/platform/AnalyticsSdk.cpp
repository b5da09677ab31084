#include "app/framework/platform/AnalyticsSdk.h"

#include "engine/core/Log.h"

AnalyticsSdk& AnalyticsSdk::Instance() {
  static AnalyticsSdk sdk;
  return sdk;
}

bool AnalyticsSdk::IsValidKey(const std::string& key) {
  if (key.size() != 16) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

engine::Result<void> AnalyticsSdk::PreInit(const std::string& appKey) {
  if (!IsValidKey(appKey))
    return engine::Result<void>::Fail("the app key is not 16 lowercase hexadecimal characters");
  _key = appKey;
  _preInitialised = true;
  engine::Log::Info("analytics: pre-initialised");
  return {};
}

engine::Result<void> AnalyticsSdk::Init(const std::string& appKey) {
  if (!IsValidKey(appKey))
    return engine::Result<void>::Fail("the app key is not 16 lowercase hexadecimal characters");
  if (!_preInitialised) return engine::Result<void>::Fail("initialised before pre-initialisation");
  if (appKey != _key)
    return engine::Result<void>::Fail("the app key differs from the pre-initialised one");
  _initialised = true;
  engine::Log::Info("analytics: initialised with the default configuration");
  return {};
}

engine::Result<void> AnalyticsSdk::RegisterEvent(const std::string& registerType,
                                                 const std::optional<std::string>& registerStatus,
                                                 const Properties& custom) {
  return Send({EventKind::Register, registerType, registerStatus, custom});
}

engine::Result<void> AnalyticsSdk::LoginEvent(const std::string& loginType,
                                              const std::optional<std::string>& loginStatus,
                                              const Properties& custom) {
  return Send({EventKind::Login, loginType, loginStatus, custom});
}

engine::Result<void> AnalyticsSdk::Send(Event event) {
  if (!_initialised) return engine::Result<void>::Fail("the SDK is not initialised");
  std::string keys;
  for (auto& [k, v] : event.Custom) keys += (keys.empty() ? "" : ", ") + k;
  engine::Log::Info(std::string("analytics: ") +
                    (event.Kind == EventKind::Register ? "registration" : "login") +
                    " event, type " + event.Type + ", status " + event.Status.value_or("(none)") +
                    ", custom properties [" + keys + "]");
  if (_events.size() >= EventLimit) _events.erase(_events.begin());
  _events.push_back(std::move(event));
  return {};
}

void AnalyticsSdk::ResetForTests() {
  *this = AnalyticsSdk();
}
