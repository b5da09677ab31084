/*
 * Holds the data path in one process-wide string and works out the other answers on each call.
 * DefaultDataPath only proposes a folder; it neither stores nor creates it.
 */
#include "engine/platform/Application.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {
std::string& DataPath() {
  static std::string p;
  return p;
}
}  // namespace

const std::string& Application::PersistentDataPath() {
  return DataPath();
}
void Application::SetPersistentDataPath(std::string path) {
  DataPath() = std::move(path);
}

std::string Application::DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset and falls through to HOME; without either the result is "".
  if (xdg && *xdg) return std::string(xdg) + "/lumi";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/lumi";
  return "";
}

std::string Application::ResourcePath() {
  return Settings::Instance().Get("resource_dir", std::string(LUMI_SOURCE_DIR) + "/content");
}

std::string Application::Version() {
  return LUMI_VERSION;
}
std::string Application::ProductName() {
  return "Lumi";
}

void Application::Quit() {
  Log::Info("Application.Quit");
  // Without a current engine the call only writes the log line.
  if (Engine* e = Engine::Current()) e->RequestQuit();
}

}  // namespace engine
