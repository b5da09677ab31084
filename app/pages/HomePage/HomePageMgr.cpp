/*
 * Requests the home data, stores the reply and takes over its customer-service link if that is
 * usable. PostUserInfo sends the request, InitUserHomePage reads the text that comes back, and
 * IsUsableServiceUrl judges the link.
 */
#include "app/pages/HomePage/HomePageMgr.h"

#include <cctype>
#include <functional>

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/HttpWeb.h"
#include "engine/core/Log.h"

bool HomePageMgr::IsUsableServiceUrl(const std::string& url) {
  // Without a colon find gives npos and the whole text counts as the scheme, which the test below
  // turns down.
  std::string scheme = url.substr(0, url.find(':'));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The opener also takes store links; the customer-service link is a web page with a host
  // ("http:///x" names none).
  if (scheme != "http" && scheme != "https") return false;
  size_t host = scheme.size() + 3;
  if (url.compare(scheme.size(), 3, "://") != 0 || host >= url.size() || url[host] == '/')
    return false;
  return UrlOpener::IsAllowed(url);
}

bool HomePageMgr::InitUserHomePage(const std::string& textContent) {
  auto reply = HttpRecord::Read<HomePageConfig::HomePageData>(textContent);
  if (!reply || !reply.Value().data) {
    engine::Log::Warning("首页数据无法读取:" +
                         (reply ? std::string("no data") : reply.ErrorText()));
    // The data of an earlier reply stays in place.
    return false;
  }
  // Stored before the link is looked at, so an unusable link does not cost the rest of the data.
  _homePageResult = *reply.Value().data;
  const std::string link = Str(_homePageResult->customerLink);
  if (IsUsableServiceUrl(link))
    HttpsConfig::ServiceUrl = link;
  else if (!link.empty())
    engine::Log::Warning("首页数据的客服链接不可用，保留原链接");
  return true;
}

void HomePageMgr::PostUserInfo(std::function<void()> done) {
  HttpWeb::PostJson(HttpFromConfig::Make(
      "首页", std::string(HttpsConfig::UserHomePage), nullptr,
      [done](HttpFromConfig& config) {
        if (HomePageMgr::GetInstance().InitUserHomePage(config.TextContent) && done) done();
      },
      nullptr));
}
