// What a content package needs to be set up: its play mode, where its files come from in that
// mode, and (remote modes) the addresses of the content server.
#pragma once
#include <memory>
#include <string>

namespace engine {

// EditorSimulate: the package's source folder is used as it is (no version, no manifest, no
//   download). Offline: the package tree built into the app. Host: the content server, with a
//   persistent cache. Web: the content server, files kept only for the session.
enum class PlayMode { EditorSimulate, Offline, Host, Web };

const char* PlayModeName(PlayMode mode);

// The addresses of a package's files on the content server: a main and a fallback base.
class IRemoteServices {
 public:
  virtual ~IRemoteServices() = default;
  virtual std::string GetRemoteMainURL(const std::string& fileName) = 0;
  virtual std::string GetRemoteFallbackURL(const std::string& fileName) = 0;
};

struct InitializeParameters {
  PlayMode Mode = PlayMode::Host;
  std::shared_ptr<IRemoteServices> Remote;  // Host and Web
  std::string BuiltinRoot;                  // Offline: the package's folder in the built-in tree
  std::string SimulateRoot;                 // EditorSimulate: the package's source folder
};

}  // namespace engine
