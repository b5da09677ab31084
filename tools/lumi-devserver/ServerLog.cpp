/*
 * Formats a local time stamp and writes the line to stderr under a lock.
 */
#include "ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace devserver {

void LogLine(const std::string& text) {
  static std::mutex mutex;
  // Taken before the lock, so lines from competing threads may appear slightly out of order.
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tm);
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "[lumi-devserver %s] %s\n", stamp, text.c_str());
  std::fflush(stderr);
}

}  // namespace devserver
