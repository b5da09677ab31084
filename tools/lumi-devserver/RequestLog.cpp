/*
 * Counts requests per path and keeps the latest one for each path, under one lock that lets
 * request threads write while other threads read.
 */
#include "RequestLog.h"

namespace devserver {

void RequestLog::Record(const httplib::Request& req) {
  // Built before the lock is taken, so other threads wait only for the two map updates.
  RecordedRequest r{req.method, req.path, req.target, {}, req.body};
  for (const auto& [k, v] : req.headers) {
    // Headers that the server itself adds on the receiving side are not part of what was sent.
    if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT")
      continue;
    r.headers.emplace_back(k, v);
  }
  std::lock_guard lock(_mutex);
  ++_hits[req.path];
  _last[req.path] = std::move(r);
}

int RequestLog::Hits(const std::string& path) const {
  std::lock_guard lock(_mutex);
  auto it = _hits.find(path);
  return it == _hits.end() ? 0 : it->second;
}

nlohmann::ordered_json RequestLog::HitsJson() const {
  std::lock_guard lock(_mutex);
  // Starts as an object, so an empty log gives {} and not null.
  auto j = nlohmann::ordered_json::object();
  for (const auto& [path, n] : _hits) j[path] = n;
  return j;
}

std::optional<RecordedRequest> RequestLog::Last(const std::string& path) const {
  std::lock_guard lock(_mutex);
  auto it = _last.find(path);
  if (it == _last.end()) return std::nullopt;
  // Returns a copy, which stays valid after a later request replaces the entry.
  return it->second;
}

void RequestLog::Clear() {
  std::lock_guard lock(_mutex);
  _hits.clear();
  _last.clear();
}

}  // namespace devserver
