// FatigueTestConfig: the records a records service for the fatigue test would exchange (JSON keys
// are the field names, in this order). The system has no such service: nothing is sent.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/framework/tools/HttpRecord.h"

struct FatigueTestConfig {
  struct SaveVisionCasePlugin {
    int age = 0;
    int gender = 0;  // 1 boy
    int rightEye = 0;
    int leftEye = 0;
    int isGlasses = 0;  // 1 with glasses
    std::string testCm;
    std::string brightness;
    int startNum = 0;
    std::string advice;
    std::string createTimeStr;
    std::string createTime;
    LUMI_JSON_RECORD(SaveVisionCasePlugin, age, gender, rightEye, leftEye, isGlasses, testCm,
                     brightness, startNum, advice, createTimeStr, createTime)
  };

  struct MyopiaFatigueTestListPlugin {
    int year = 0;
    int month = 0;  // 1 to 12
    LUMI_JSON_RECORD(MyopiaFatigueTestListPlugin, year, month)
  };

  struct MyopiaFatigueTestData {
    bool success = false;
    std::string message;
    int code = 0;
    std::optional<std::vector<SaveVisionCasePlugin>> result;
    int64_t timestamp = 0;
    LUMI_JSON_RECORD(MyopiaFatigueTestData, success, message, code, result, timestamp)
  };
};
