// HomePageConfig: the records of the home data: the reply of "/user_home_page" (other keys of the
// reply are ignored) and the body of the vision questionnaire.
#pragma once
#include <optional>
#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/HttpRecord.h"

struct HomePageConfig {
  struct HomePageResult {
    bool visionLabels = false;
    AbsentString customerLinkCode;
    AbsentString customerLink;
    LUMI_JSON_RECORD(HomePageResult, visionLabels, customerLinkCode, customerLink)
  };

  struct HomePageData {
    std::optional<HomePageResult> data;
    LUMI_JSON_RECORD(HomePageData, data)
  };

  struct UserVisionLabelsPlugin {
    std::string visionLabels;
    LUMI_JSON_RECORD(UserVisionLabelsPlugin, visionLabels)
  };

  // Body of the lead form of the specialist-team page; the account's phone and the source are
  // filled when the record is made.
  struct FromSubmitInfoPlugin {
    std::string registerPhone = Str(GameStatic::User_phone);
    std::string phone;
    std::string wx;
    std::string age;
    std::string source = "Zelvino";
    LUMI_JSON_RECORD(FromSubmitInfoPlugin, registerPhone, phone, wx, age, source)
  };
};
