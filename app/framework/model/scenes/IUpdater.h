// IUpdater: what a content-package update reports to while it runs: loading messages, the bar's
// progress (0..1), the version being brought up to date, and the end (only on success).
#pragma once
#include <optional>
#include <string>

class IUpdater {
 public:
  virtual ~IUpdater() = default;
  virtual void OnMessage(const std::string& msg) = 0;
  virtual void OnProgress(float progress) = 0;
  virtual void OnVersion(const std::string& ver) = 0;
  // `error` is absent on success.
  virtual void OnUpdateFinish(bool result, const std::optional<std::string>& error) = 0;
};
