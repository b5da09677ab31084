#include "app/framework/config/HttpsConfig.h"

#include "engine/platform/Settings.h"

namespace {
// Compiled-in defaults: reserved names that never resolve, so an unconfigured build talks to
// nobody. ./lumi.sh run points the app at the local stand-in server.
constexpr const char* kApiBase = "https://api.lumi.invalid";
constexpr const char* kContentHost = "https://content.lumi.invalid";
constexpr const char* kFallbackHost = "https://content2.lumi.invalid";
constexpr const char* kLogBase = "https://log.lumi.invalid";
constexpr const char* kServiceUrl = "https://service.lumi.invalid/contact";
constexpr const char* kMakerPage = "https://www.lumi.invalid";
constexpr const char* kAppStoreId = "com.lumi.eyecare";
constexpr const char* kCompanionAppA = "com.lumi.picturebook";
constexpr const char* kCompanionAppB = "com.lumi.eyetrainer";
constexpr const char* kCaseSign = "LumiCase2026Sign00001";
constexpr const char* kContentFolder = "/QelShuXue";

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '/')) s.pop_back();
  return s;
}
}  // namespace

std::string HttpsConfig::Url(const std::string& base, const std::string& path) {
  std::string url = base + path;
  while (!url.empty() && url.back() == ' ') url.pop_back();
  return url;
}

void HttpsConfig::ApplySettings() {
  auto& s = engine::Settings::Instance();
  ComFormalUrl = TrimRight(s.Get("api_base", kApiBase));
  FormalUrl = ComFormalUrl + "/app";
  // The content folder is part of the base exactly once, whether or not the setting has it.
  auto content = [](std::string host) {
    host = TrimRight(std::move(host));
    if (host.size() >= 10 && host.compare(host.size() - 10, 10, kContentFolder) == 0) return host;
    return host + kContentFolder;
  };
  ResourceUrl = content(s.Get("content_base", kContentHost));
  FallbackUrl = content(s.Get("fallback_content_base", kFallbackHost));
  FormAppLog = TrimRight(s.Get("log_base", kLogBase)) + "/logstores/kivra/track?APIVersion=0.6.0&";
  ServiceUrl = s.Get("service_url", kServiceUrl);
  PickUpUrl = TrimRight(s.Get("maker_page", kMakerPage)) + "/free2";
  AppStoreId = s.Get("app_store_id", kAppStoreId);
  StoreWebPage = s.Get("store_web_page", "");
  CompanionAppA = s.Get("companion_app_a", kCompanionAppA);
  CompanionAppB = s.Get("companion_app_b", kCompanionAppB);
  CaseSign = s.Get("case_sign", kCaseSign);
}
