#include "app/framework/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/tools/OtherTool.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/UrlPolicy.h"

extern char** environ;

namespace {

UrlOpener::Launcher& CustomLauncher() {
  static UrlOpener::Launcher launcher;
  return launcher;
}

std::vector<std::string>& OpenedList() {
  static std::vector<std::string> list;
  return list;
}

bool HasControlOrBlank(const std::string& s) {
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7F) return true;
  return false;
}

engine::Result<void> DefaultLaunch(const std::string& url) {
  auto* eng = engine::Engine::Current();
  if (eng && eng->Options().Headless) {
    engine::Log::Info("headless run: the system opener is not started");
    return {};
  }
  return UrlOpener::Spawn({"xdg-open", url});
}

}  // namespace

bool UrlOpener::IsApplicationId(const std::string& id) {
  if (id.empty() || id.size() > 255) return false;
  int parts = 0;
  bool partStart = true;
  for (char c : id) {
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
      continue;
    }
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    if (partStart) {
      if (!letter) return false;
      ++parts;
      partStart = false;
    } else if (!letter && !digit && c != '_') {
      return false;
    }
  }
  return !partStart && parts >= 2;
}

bool UrlOpener::IsAllowed(const std::string& url) {
  if (url.empty() || url.size() > 4096 || HasControlOrBlank(url)) return false;
  if (url.rfind(StorePrefix, 0) == 0) return IsApplicationId(url.substr(std::strlen(StorePrefix)));
  auto parts = engine::UrlPolicy::Parse(url);
  if (!parts) return false;
  const auto& p = parts.Value();
  return (p.Scheme == "http" || p.Scheme == "https") && !p.Host.empty();
}

bool UrlOpener::OpenUrl(const std::string& url) {
  if (!IsAllowed(url)) {
    engine::Log::Warning("refused to open a link that is not an http(s) or store address");
    OtherTool::TipWarning(RefusedTip);
    return false;
  }
  auto& launcher = CustomLauncher();
  auto r = launcher ? launcher(url) : DefaultLaunch(url);
  if (!r) {
    engine::Log::Warning("the system opener did not start: " + r.ErrorText());
    OtherTool::TipWarning(RefusedTip);
    return false;
  }
  auto& list = OpenedList();
  if (list.size() >= 50) list.erase(list.begin());
  list.push_back(url);
  return true;
}

bool UrlOpener::OpenStorePage(const std::string& applicationId) {
  if (!IsApplicationId(applicationId)) {
    engine::Log::Warning("refused to open a store page: the application id is malformed");
    OtherTool::TipWarning(RefusedTip);
    return false;
  }
  return OpenUrl(StorePrefix + applicationId);
}

bool UrlOpener::OpenStoreListing(const std::string& applicationId,
                                 const std::string& noStoreTip) {
  if (HttpsConfig::StoreWebPage.empty()) {
    OtherTool::TipWarning(noStoreTip);
    return false;
  }
  return OpenUrl(HttpsConfig::StoreWebPage + applicationId);
}

engine::Result<void> UrlOpener::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return engine::Result<void>::Fail("no program");
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) return engine::Result<void>::Fail(argv[0] + ": " + std::strerror(rc));
  // The opener usually hands the address on and ends at once; reap it off the frame loop.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

void UrlOpener::SetLauncher(Launcher launcher) {
  CustomLauncher() = std::move(launcher);
}

const std::vector<std::string>& UrlOpener::Opened() {
  return OpenedList();
}

void UrlOpener::ClearOpened() {
  OpenedList().clear();
}
