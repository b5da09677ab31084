/*
 * Writes a message to stderr at once if the echo settings allow it, then passes it through a queue
 * to the handlers. The level methods all end in Write, which alone drains the queue. Handlers,
 * settings and queue sit in one LogState shared by the methods of Log.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <map>
#include <tuple>

namespace engine {
namespace {

struct LogState {
  std::map<int, Log::Handler> handlers;
  int nextId = 1;
  bool echo = true;
  LogType minimumEcho = LogType::Info;
  // True while a Write call is draining the queue; a nested Write then only appends to it.
  bool delivering = false;
  std::deque<std::tuple<LogType, std::string, std::string>> pending;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Info:
      return "Info";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
    case LogType::Exception:
      return "Exception";
  }
  return "Info";
}

void Log::Info(const std::string& message) {
  Write(LogType::Info, message);
}
void Log::Warning(const std::string& message) {
  Write(LogType::Warning, message);
}
void Log::Error(const std::string& message) {
  Write(LogType::Error, message);
}
void Log::Exception(const std::string& message, const std::string& stack) {
  Write(LogType::Exception, message, stack);
}

void Log::Write(LogType type, const std::string& message, const std::string& stack) {
  LogState& s = State();
  // The minimum level limits the echo alone; handlers receive messages of every level.
  if (s.echo && static_cast<int>(type) >= static_cast<int>(s.minimumEcho)) {
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
    if (!stack.empty()) std::fprintf(stderr, "%s\n", stack.c_str());
  }
  s.pending.emplace_back(type, message, stack);
  if (s.delivering) return;  // the outer call delivers it after the current handler returns
  s.delivering = true;
  while (!s.pending.empty()) {
    auto [t, m, st] = std::move(s.pending.front());
    s.pending.pop_front();
    // Copy so that a handler may add or remove handlers while we deliver.
    auto handlers = s.handlers;
    for (auto& [id, h] : handlers) {
      // Skips a handler that an earlier one removed during this message. One added meanwhile is
      // not in the copy and first hears the next message.
      if (!s.handlers.count(id)) continue;
      // An exception leaving this loop would keep delivering set, and later messages would pile up
      // undelivered.
      try {
        h(m, st, t);
      } catch (...) {
        std::fprintf(stderr, "[Exception] log handler threw\n");
      }
    }
  }
  s.delivering = false;
}

int Log::AddHandler(Handler handler) {
  LogState& s = State();
  // Ids are not reused, and the map calls handlers in the order they were added.
  int id = s.nextId++;
  s.handlers[id] = std::move(handler);
  return id;
}

void Log::RemoveHandler(int id) {
  State().handlers.erase(id);
}
void Log::SetEcho(bool echo) {
  State().echo = echo;
}
void Log::SetMinimumEchoLevel(LogType type) {
  State().minimumEcho = type;
}

}  // namespace engine
