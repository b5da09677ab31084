// AssetOperation: the state of one asynchronous operation of the content-package system. It ends
// once, as Succeed or Failed with an error text; a sequence waits for it with co_await op->Wait().
// Operations are shared (std::shared_ptr), so the caller may drop one while it runs.
#pragma once
#include <memory>
#include <string>

#include "engine/task/Task.h"

namespace engine {

enum class OperationStatus { None, Processing, Succeed, Failed };

class AssetOperation {
 public:
  virtual ~AssetOperation() = default;

  OperationStatus Status() const { return _status; }
  bool IsDone() const {
    return _status == OperationStatus::Succeed || _status == OperationStatus::Failed;
  }
  bool Succeeded() const { return _status == OperationStatus::Succeed; }
  const std::string& Error() const { return _error; }
  float Progress() const { return _progress; }

  WaitSignal Wait() const { return WaitSignal{_signal}; }

  // Ending an operation; only the first ending counts.
  void Start() {
    if (_status == OperationStatus::None) _status = OperationStatus::Processing;
  }
  void Succeed() {
    if (IsDone()) return;
    _status = OperationStatus::Succeed;
    _progress = 1;
    _signal->Done = true;
  }
  void Fail(std::string error) {
    if (IsDone()) return;
    _status = OperationStatus::Failed;
    _error = std::move(error);
    _signal->Done = true;
  }
  void SetProgress(float p) { _progress = p; }

 private:
  OperationStatus _status = OperationStatus::None;
  std::string _error;
  float _progress = 0;
  Signal _signal = MakeSignal();
};

// The version request: PackageVersion holds the server's version on success.
class VersionOperation : public AssetOperation {
 public:
  std::string PackageVersion;
};

using OperationRef = std::shared_ptr<AssetOperation>;
using VersionOperationRef = std::shared_ptr<VersionOperation>;

}  // namespace engine
