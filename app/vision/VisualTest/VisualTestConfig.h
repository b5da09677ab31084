// VisualTestConfig: the records a records service for the acuity test would exchange (JSON keys
// are the field names, in this order). This system has no such service: a result record and the
// month query are formed and sent nowhere.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/framework/tools/HttpRecord.h"

struct VisualTestConfig {
  struct SaveVisualCasePlugin {
    int testEye = 0;  // 0 left, 1 right
    float visionMark = 0;
    int isUp = 0;  // 1 better than before, 0 the same, -1 worse
    std::string createTimeStr;
    LUMI_JSON_RECORD(SaveVisualCasePlugin, testEye, visionMark, isUp, createTimeStr)
  };

  struct VisualTestTimeData {
    int year = 0;
    int month = 0;  // 1 to 12
    LUMI_JSON_RECORD(VisualTestTimeData, year, month)
  };

  struct VisualVisualTestData {
    bool success = false;
    std::string message;
    int code = 0;
    std::optional<std::vector<SaveVisualCasePlugin>> result;
    int64_t timestamp = 0;
    LUMI_JSON_RECORD(VisualVisualTestData, success, message, code, result, timestamp)
  };
};
