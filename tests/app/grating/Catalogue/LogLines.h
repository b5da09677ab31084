// LogLines: the warnings (and every line) written while it lives.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace gratingtest {

class LogLines {
 public:
  LogLines() {
    _id = engine::Log::AddHandler(
        [this](const std::string& m, const std::string&, engine::LogType t) {
          All.push_back(m);
          if (t == engine::LogType::Warning) Warnings.push_back(m);
        });
  }
  ~LogLines() { engine::Log::RemoveHandler(_id); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  // A warning holds `part`.
  bool AnyContains(const std::string& part) const { return Holds(Warnings, part); }
  // Any line holds `part`.
  bool Logged(const std::string& part) const { return Holds(All, part); }

  std::vector<std::string> Warnings, All;

 private:
  static bool Holds(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& w : lines)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }
  int _id = 0;
};

}  // namespace gratingtest
