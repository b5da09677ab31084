// RequestLog: hit counts per request path and the last request of each path (method, query,
// headers as sent, raw body), kept in memory for tests that check what the app sent. Control
// requests are not recorded. Nothing here is written to the log.
#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace devserver {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string target;  // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

class RequestLog {
 public:
  void Record(const httplib::Request& req);
  int Hits(const std::string& path) const;
  nlohmann::ordered_json HitsJson() const;
  std::optional<RecordedRequest> Last(const std::string& path) const;
  void Clear();

 private:
  mutable std::mutex _mutex;
  std::map<std::string, int> _hits;
  std::map<std::string, RecordedRequest> _last;
};

}  // namespace devserver
