// ServerContext: what every route shares: the options, the database, the fault table, the request
// log, the server's clock (real time plus an offset that tests can advance) and the public base.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "Faults.h"
#include "Options.h"
#include "RequestLog.h"
#include "Store.h"

namespace devserver {

class ServerContext {
 public:
  explicit ServerContext(Options options) : options(std::move(options)) {}

  Options options;
  Store store;
  FaultTable faults;
  RequestLog requests;
  // Base put in front of media paths in replies ("http://127.0.0.1:PORT"), set once listening.
  std::string publicBase;

  // Seconds since the epoch on the server's clock.
  std::int64_t Now() const;
  void AdvanceClock(std::int64_t seconds) { _clockOffset += seconds; }

  // A stored media path ("/QelShuXue/...") as a full address; other values as they are.
  std::string MediaUrl(const std::string& stored) const;

  // Waits `ms` unless the server is stopping; used by the delay fault so a stop never hangs.
  void SleepUnlessStopping(std::int64_t ms);
  void SignalStop();

 private:
  std::atomic<std::int64_t> _clockOffset{0};
  std::mutex _stopMutex;
  std::condition_variable _stopCv;
  bool _stopping = false;
};

}  // namespace devserver
