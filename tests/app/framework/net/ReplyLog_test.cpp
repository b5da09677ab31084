// Replies as they go to the log: secrets and personal data (phone numbers, names) never in the
// clear, and a hostile reply nested far past any real one is logged shortened, not crashed on.
#include <gtest/gtest.h>

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/HttpWeb.h"

namespace {

// Clears the two GameStatic values that decide what gets masked. They are shared by the whole
// process, so a number set in one test would otherwise change the logged text of the next.
class ReplyLogTest : public ::testing::Test {
 protected:
  // GoogleTest runs this after a failed assertion too, so no test has to clean up for itself.
  void TearDown() override {
    GameStatic::User_phone = std::nullopt;
    GameStatic::User_token = std::nullopt;
  }
};

TEST_F(ReplyLogTest, PhonesAreMaskedAndNamesLeftOut) {
  struct Case {
    const char* reply;
    std::vector<const char*> hidden;  // never in the logged text
    std::vector<const char*> shown;   // in the logged text
  };
  // An eleven-digit number keeps its first three and last four digits: 13812345678 becomes
  // 138****5678. With the country prefix, only the absence of the bare number is checked, not the
  // form of the mask. A value as short as "12" would show through such a mask, so it is replaced
  // whole by ***.
  const Case cases[] = {
      {R"({"code":0,"msg":"","data":{"token":"tk-123456","phone":"13812345678","name":"王小明","nickName":"小明","userId":7}})",
       {"tk-123456", "13812345678", "王小明", "小明"},
       {"138****5678", "\"userId\":7", "\"code\":0"}},
      {R"({"code":0,"data":{"list":[{"mobile":"+8613912345678","realName":"李雷","user_name":"lilei"}]}})",
       {"13912345678", "李雷", "lilei"},
       {"\"list\":[{"}},
      {R"({"code":0,"data":{"phone":"12"}})", {"\"12\""}, {"\"phone\":\"***\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    std::string logged = HttpWeb::ReplyForLog(c.reply);
    for (const char* h : c.hidden) EXPECT_EQ(logged.find(h), std::string::npos) << h << " in " << logged;
    for (const char* s : c.shown) EXPECT_NE(logged.find(s), std::string::npos) << s << " not in " << logged;
  }
}

TEST_F(ReplyLogTest, TheSignedInPhoneIsMaskedAnywhereInLoggedText) {
  // Set first because the number below stands in free text under msg, and then in text that is no
  // JSON, where no field name marks it as a phone.
  GameStatic::User_phone = std::string("13712345678");
  std::string logged = HttpWeb::ReplyForLog(R"({"code":3,"msg":"验证码已发送至13712345678"})");
  EXPECT_EQ(logged.find("13712345678"), std::string::npos) << logged;
  EXPECT_EQ(HttpWeb::Scrub("not JSON 13712345678").find("13712345678"), std::string::npos);
}

TEST_F(ReplyLogTest, ARepliesNestedFarTooDeepIsLoggedShortenedAndReadAsNoEnvelope) {
  const int levels = 100000;
  // About 200,000 characters of well-formed JSON, so a result below 4096 can only be a shortened
  // one.
  std::string deep = R"({"code":0,"data":)" + std::string(levels, '[') + std::string(levels, ']') +
                     "}";
  std::string logged = HttpWeb::ReplyForLog(deep);
  EXPECT_LT(logged.size(), 4096u);
  EXPECT_NE(logged.find("\"code\":0"), std::string::npos) << "the shallow part stays";
  // Now the nesting sits in the code field itself, which leaves ReadEnvelope no usable number to
  // return.
  std::string deepCode = R"({"code":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
  EXPECT_FALSE(HttpWeb::ReadEnvelope(deepCode));
  EXPECT_LT(HttpWeb::ReplyForLog(deepCode).size(), 4096u);
}

}  // namespace
