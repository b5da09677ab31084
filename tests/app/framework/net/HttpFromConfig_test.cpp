/*
 * Checks what the HttpFromConfig constructors make of their arguments; nothing is sent. One table
 * builds a config through each of the call forms used here and compares its Url and popup flag,
 * and a few rows are then looked at more closely. The base addresses are static members of
 * HttpsConfig that go into the Url during construction, so a Settings object has to come before
 * the first config.
 */
#include "app/framework/config/HttpFromConfig.h"

#include <gtest/gtest.h>

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/tools/JsonUploadStream.h"

namespace {

// Creating one of these writes the static addresses; they stay set after the object is gone.
struct Settings {
  Settings() {
    HttpsConfig::ComFormalUrl = "https://api.test";
    HttpsConfig::FormalUrl = "https://api.test/app";
    HttpsConfig::FormAppLog = "https://log.test/logstores/kivra/track?APIVersion=0.6.0&";
  }
};

TEST(HttpFromConfigTest, ConstructorsFillTheirFieldsAndOnlyTwoClearThePopupFlag) {
  Settings s;
  auto ok = [](HttpFromConfig&) {};
  auto stream = JsonUploadStream::Of(std::string("x"));
  struct Case {
    const char* name;
    HttpFromConfig config;
    // An absent url and an empty one are different results: with a null url the cache download
    // keeps nullopt, while the text, image, audio and gif loaders turn it into "".
    AbsentString url;
    // The flag is false in two rows only, and both pass false themselves. The last row uses the
    // same long form with true and keeps it.
    bool popup;
  } cases[] = {
      {"default", HttpFromConfig(), std::nullopt, true},
      {"short path", HttpFromConfig("首页", HttpsConfig::UserHomePage, stream, ok, nullptr),
       "https://api.test/app/user_home_page", true},
      {"short path, no body",
       HttpFromConfig("注销账号", HttpsConfig::UserWriteOff, nullptr, ok, nullptr),
       "https://api.test/app/user_write_off", true},
      {"short path with its trailing blank",
       HttpFromConfig("改密", HttpsConfig::ModifyPassword, nullptr, ok, nullptr),
       "https://api.test/app/forget_password", true},
      {"short path, popup off",
       HttpFromConfig("x", HttpsConfig::SendCode, stream, false, ok, nullptr),
       "https://api.test/app/send_code", false},
      {"error report", HttpFromConfig("日志", std::string("Phone=1&Message=m")),
       "https://log.test/logstores/kivra/track?APIVersion=0.6.0&Phone=1&Message=m", true},
      {"cache download, null url", HttpFromConfig("v", AbsentString(), std::string("/c/v.mp4")),
       std::nullopt, true},
      {"text loader, null url", HttpFromConfig("t", AbsentString(), std::string("/c/t.txt"), ok),
       "", true},
      {"image loader, null url",
       HttpFromConfig("i", AbsentString(), std::string("/c/i.png"), ok, ok), "", true},
      {"audio loader, null url", HttpFromConfig("a", AbsentString(), ok), "", true},
      {"gif loader, null url", HttpFromConfig("g", AbsentString(), ok, ok), "", true},
      {"long path",
       HttpFromConfig("点击日志统计", HttpsConfig::ComFormalUrl, HttpsConfig::GeneralClickLog,
                      stream, ok, nullptr, false),
       "https://api.test/app/generalClickLog", false},
      {"long path joined as it is",
       HttpFromConfig("x", "https://api.test/", "/app/a", nullptr, ok, nullptr, true),
       "https://api.test//app/a", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.config.Url, c.url) << c.name;
    EXPECT_EQ(c.config.IsPopup, c.popup) << c.name;
    // Log and TextContent are still empty after construction, whichever form was used.
    EXPECT_TRUE(c.config.Log.empty() && c.config.TextContent.empty()) << c.name;
  }
  // These rows are picked by position: 1 is the short path with a body, 6 the cache download, 7
  // the text loader and 8 the image loader. A row added before them shifts the numbers.
  EXPECT_EQ(cases[1].config.Stream, stream);
  EXPECT_EQ(cases[6].config.SavePath, "/c/v.mp4");
  // The image loader was given two callbacks and stores the second as Fail; the text loader takes
  // just one, so its Fail stays empty.
  EXPECT_TRUE(static_cast<bool>(cases[8].config.Fail));
  EXPECT_FALSE(static_cast<bool>(cases[7].config.Fail));
}

TEST(HttpFromConfigTest, TheErrorReportPrefixAppearsOnce) {
  Settings s;
  HttpFromConfig c("日志", std::string("Message=a"));
  std::string url = *c.Url;
  // A second copy of the prefix would make rfind land further right than find. The address already
  // ends in "&", so the message can follow it directly.
  EXPECT_EQ(url.find("/logstores/kivra/track?"), url.rfind("/logstores/kivra/track?"));
}

}  // namespace
