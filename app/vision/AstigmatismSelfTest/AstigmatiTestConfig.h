// AstigmatiTestConfig: the records a records service for the astigmatism test would exchange (JSON
// keys are the field names, in this order). The system has no such service: nothing is sent.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/framework/tools/HttpRecord.h"

struct AstigmatiTestConfig {
  // One result: "右眼" or "左眼", and the answer text (or the all-clear answer).
  struct AstiTestSavePlugin {
    std::string eye;
    std::string result;
    LUMI_JSON_RECORD(AstiTestSavePlugin, eye, result)
  };

  // The query for one month: year and month (1 to 12) as decimal text.
  struct AstiTestQueryPlugin {
    std::string year;
    std::string month;
    LUMI_JSON_RECORD(AstiTestQueryPlugin, year, month)
  };

  struct AstiTestUserResult {
    std::string createTime;
    std::string eye;
    std::string result;
    LUMI_JSON_RECORD(AstiTestUserResult, createTime, eye, result)
  };

  struct AstiTestUserData {
    bool success = false;
    std::string message;
    int code = 0;
    std::optional<std::vector<AstiTestUserResult>> result;
    int64_t timestamp = 0;
    LUMI_JSON_RECORD(AstiTestUserData, success, message, code, result, timestamp)
  };
};
