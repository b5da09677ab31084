// LogLines: the warnings written while it lives.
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
          if (t == engine::LogType::Warning) Warnings.push_back(m);
        });
  }
  ~LogLines() { engine::Log::RemoveHandler(_id); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  bool AnyContains(const std::string& part) const {
    for (const auto& w : Warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> Warnings;

 private:
  int _id = 0;
};

}  // namespace gratingtest
