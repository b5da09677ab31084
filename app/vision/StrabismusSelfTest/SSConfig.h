// SSConfig: the result record of the strabismus test (JSON keys are the field names, in this
// order). Time and Button hold the chosen clock position and number as decimal text ("-1" when
// not set); Direction and Degree hold the result texts. The system has no records service.
#pragma once
#include <string>

#include "app/framework/tools/HttpRecord.h"

struct SSConfig {
  std::string RightEyeTime;
  std::string RightEyeButton;
  std::string RightEyDirection;
  std::string RightEyeDegree;
  std::string LeftEyeTime;
  std::string LeftEyeButton;
  std::string LeftEyDirection;
  std::string LeftEyeDegree;
  LUMI_JSON_RECORD(SSConfig, RightEyeTime, RightEyeButton, RightEyDirection, RightEyeDegree,
                   LeftEyeTime, LeftEyeButton, LeftEyDirection, LeftEyeDegree)
};
