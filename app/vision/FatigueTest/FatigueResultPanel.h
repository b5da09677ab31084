// FatigueResultPanel: takes the score of the eye under test. The right eye's score shows on the
// one-eye page with its time, and a countdown of 3 s (countdownRun) starts the left eye; the left
// eye's score fills the two-eye page (FatigueResultData). RestartTest stops a running countdown,
// also when the countdown itself calls it at its end, and starts a run of the given eye.
#pragma once
#include "engine/core/Component.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Task.h"

class FatigueUIManager;
class FatigueResultData;

class FatigueResultPanel : public engine::Component {
 public:
  engine::Handle<FatigueUIManager> UIManager;
  engine::Handle<FatigueResultData> ResultData;
  engine::CoroutineHandle countdownRun;

  void ShowResult(int score);
  void RestartTest(bool isRight);

 private:
  engine::Task CountDown();
};
