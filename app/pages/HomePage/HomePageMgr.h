// HomePageMgr: the signed-in user's home data, kept for the process: the last reply stays until
// the next one replaces it, so a later scene reads it without asking again. The customer-service
// link of a reply replaces HttpsConfig.ServiceUrl only when it is an absolute http(s) address;
// anything else (empty, relative, another scheme) keeps the link there was.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/framework/tools/Singleton.h"
#include "app/pages/HomePage/HomePageConfig.h"

class HomePageMgr : public Singleton<HomePageMgr> {
 public:
  // Reads a reply text of the home-data request. False (nothing changed) when it does not read
  // or holds no data.
  bool InitUserHomePage(const std::string& textContent);
  const std::optional<HomePageConfig::HomePageResult>& HomePageResult() const {
    return _homePageResult;
  }

  // Whether a reply's link may become the customer-service link.
  static bool IsUsableServiceUrl(const std::string& url);
  // Sends the home-data request ("首页") when logged in; `done` runs after a reply was stored.
  static void PostUserInfo(std::function<void()> done);

 private:
  std::optional<HomePageConfig::HomePageResult> _homePageResult;
};
