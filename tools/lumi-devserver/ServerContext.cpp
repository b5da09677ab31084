/*
 * Supplies the shared clock, turns stored media paths into addresses, and provides a wait that a
 * stop signal can cut short.
 */
#include "ServerContext.h"

namespace devserver {

std::int64_t ServerContext::Now() const {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count() + _clockOffset.load();
}

std::string ServerContext::MediaUrl(const std::string& stored) const {
  if (stored.empty() || stored[0] != '/') return stored;
  return publicBase + stored;
}

void ServerContext::SleepUnlessStopping(std::int64_t ms) {
  std::unique_lock lock(_stopMutex);
  // The flag is tested before waiting too, so a call made after SignalStop returns at once.
  _stopCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return _stopping; });
}

void ServerContext::SignalStop() {
  {
    std::lock_guard lock(_stopMutex);
    _stopping = true;
  }
  _stopCv.notify_all();
}

}  // namespace devserver
