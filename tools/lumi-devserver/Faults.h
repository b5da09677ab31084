// FaultTable: the faults that tests inject into replies, by request path. A fault matches an
// exact path, a prefix ending in "*", or "*" (every path); the first matching fault applies.
// A fault with a count applies to that many requests and then goes; count 0 stays until cleared.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

enum class FaultKind { Delay, Reset, Status, Html, Truncate, Code };

struct Fault {
  std::string path;
  FaultKind kind = FaultKind::Status;
  std::int64_t value = 0;
  int count = 0;
};

const char* FaultKindName(FaultKind kind);
// Parses "PATH,KIND[,VALUE[,COUNT]]" (the --fault switch).
bool ParseFaultSpec(const std::string& spec, Fault& out, std::string& error);
// Reads {"path","kind","value"?,"count"?} (the control endpoint).
bool FaultFromJson(const nlohmann::json& j, Fault& out, std::string& error);

class FaultTable {
 public:
  void Add(Fault fault);
  // Removes the faults of one pattern, or all of them for an empty pattern.
  void Clear(const std::string& path = "");
  // The fault that applies to this request, counted as used.
  std::optional<Fault> Take(const std::string& requestPath);
  nlohmann::ordered_json ToJson() const;

 private:
  mutable std::mutex _mutex;
  std::vector<Fault> _faults;
};

}  // namespace devserver
