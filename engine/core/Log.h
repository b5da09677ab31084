// Log: leveled messages to stderr and to subscribers of MessageReceived. A subscriber that logs
// from inside its handler does not recurse: nested messages are queued and delivered after.
#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogType { Info, Warning, Error, Exception };

const char* LogTypeName(LogType type);

class Log {
 public:
  using Handler =
      std::function<void(const std::string& message, const std::string& stack, LogType type)>;

  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Exception(const std::string& message, const std::string& stack = "");
  static void Write(LogType type, const std::string& message, const std::string& stack = "");

  // Returns an id for RemoveHandler.
  static int AddHandler(Handler handler);
  static void RemoveHandler(int id);

  // Console echo on or off (tests that capture the log keep it on).
  static void SetEcho(bool echo);
  static void SetMinimumEchoLevel(LogType type);
};

}  // namespace engine
