// ClassicCaseConfig: the records of the classic-case list: the request (kind, six filter codes,
// the signature setting) and the reply's cases.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/tools/HttpRecord.h"

struct ClassicCaseConfig {
  struct ClassicCasePlugin {
    int type = 0;
    int age = 0;
    int typesOfAmblyopia = 0;
    int singleDoubleEyes = 0;
    int trainTime = 0;
    int severity = 0;
    int progress = 0;
    std::string sign = HttpsConfig::CaseSign;
    LUMI_JSON_RECORD(ClassicCasePlugin, type, age, typesOfAmblyopia, singleDoubleEyes, trainTime,
                     severity, progress, sign)
  };

  struct ClassicCase {
    std::string img;
    std::string age;
    std::string name;
    LUMI_JSON_RECORD(ClassicCase, img, age, name)
  };

  struct ClassicCaseData {
    std::optional<std::vector<ClassicCase>> data;
    LUMI_JSON_RECORD(ClassicCaseData, data)
  };
};
