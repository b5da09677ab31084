// Account flows of the stand-in server over real sockets: codes, code login, passwords, tokens.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "ApiHelpers.h"

namespace lumi::testing {
namespace {

constexpr const char* kPhone = "13800138000";

// deviceType is JSON text inside a string, not a nested object. The registration test compares it
// with the stored record character for character, so a change here must be made there too.
nlohmann::ordered_json CodeLoginBody(const std::string& phone, const std::string& code) {
  return {{"phone", phone},
          {"code", code},
          {"userType", "13"},
          {"deviceType", "{\"version\":\"软件版本号:1.0.0\"}"}};
}

// Requests a code and takes it from the server's output, because the reply must not contain it.
// The checks are EXPECT, not ASSERT, since a fatal assertion cannot be used in a function that
// returns a value; the caller goes on even after a failure. If no code turned up and the string
// were empty, the last check would fail as well, because an empty string is found at position 0.
std::string SendCode(DevServer& server, const std::string& phone, const std::string& type) {
  auto reply = Post(server, "/app/send_code", {{"phone", phone}, {"type", type}});
  EXPECT_EQ(reply.code, 200) << reply.raw;
  EXPECT_TRUE(reply.data.is_null()) << "the code is never part of the reply: " << reply.raw;
  std::string code = server.WaitForSmsCode(phone);
  EXPECT_EQ(reply.raw.find(code), std::string::npos);
  return code;
}

// A file that cannot be opened gives an empty string, not an error, so a caller that expects some
// text to be absent must also prove that something was read.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class AuthTest : public DevServerSuite {};

TEST_F(AuthTest, CodeLoginRegistersAndTheTokenOpensUserEndpoints) {
  std::string code = SendCode(Server(), kPhone, "1");
  ASSERT_EQ(code.size(), 6u);

  auto login = Post(Server(), "/app/code_register_login", CodeLoginBody(kPhone, code));
  ASSERT_EQ(login.code, 200) << login.raw;
  // The login record: eight strings in this order.
  std::vector<std::string> keys;
  // ordered_json keeps the keys in the order the server wrote them, so the comparison below checks
  // the order as well as the names. The plain json type would sort them.
  for (auto& [k, v] : login.data.items()) {
    keys.push_back(k);
    EXPECT_TRUE(v.is_string()) << k;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"token", "uid", "phone", "name", "gender", "age",
                                            "headImg", "nickName"}));
  std::string token = login.data["token"];
  EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}")));
  EXPECT_EQ(login.data["phone"], kPhone);

  EXPECT_EQ(PostEmpty(Server(), "/app/user_home_page", token).code, 200);
  EXPECT_EQ(Server().LogText().find(token), std::string::npos) << "tokens never reach the log";

  // A used code does not log in twice; a second login by a new code keeps the same account.
  EXPECT_NE(Post(Server(), "/app/code_register_login", CodeLoginBody(kPhone, code)).code, 200);
  // A second code for the same phone and type is refused with 429 until a minute has passed;
  // without this step SendCode would fail.
  ASSERT_TRUE(Server().AdvanceClock(61));
  auto again = Post(Server(), "/app/code_register_login",
                    CodeLoginBody(kPhone, SendCode(Server(), kPhone, "1")));
  ASSERT_EQ(again.code, 200);
  // The uid belongs to the account and stays, while each login gives out a new token.
  EXPECT_EQ(again.data["uid"], login.data["uid"]);
  EXPECT_NE(again.data["token"], login.data["token"]);
  auto users = Server().Records("users");
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0]["userType"], "13");
  EXPECT_EQ(users[0]["deviceType"], "{\"version\":\"软件版本号:1.0.0\"}");
}

// Refusals travel in the envelope: the HTTP status stays 200 and `code` carries the 400. Each body
// departs from a valid request in one field, so a failure points at one rule.
TEST_F(AuthTest, SendCodeRefusesBadInputAndPrintsNothing) {
  struct Case {
    const char* name;
    nlohmann::ordered_json body;
  };
  const Case cases[] = {
      {"empty phone", {{"phone", ""}, {"type", "1"}}},
      {"ten digits", {{"phone", "1380013800"}, {"type", "1"}}},
      {"twelve digits", {{"phone", "138001380001"}, {"type", "1"}}},
      {"not a mobile prefix", {{"phone", "12800138000"}, {"type", "1"}}},
      {"letters", {{"phone", "1380013800a"}, {"type", "1"}}},
      {"phone as number", {{"phone", 13800138000LL}, {"type", "1"}}},
      {"unknown type", {{"phone", kPhone}, {"type", "3"}}},
      {"no type", {{"phone", kPhone}}},
      {"quote in phone", {{"phone", "13800138000' OR '1'='1"}, {"type", "1"}}},
  };
  // The suite shares one server, so the search for a printed code starts at the present end of the
  // log; codes printed before this point do not count.
  const size_t logMark = Server().LogText().size();
  for (const auto& c : cases) {
    auto reply = Post(Server(), "/app/send_code", c.body);
    EXPECT_EQ(reply.status, 200) << c.name;
    EXPECT_EQ(reply.code, 400) << c.name << ": " << reply.raw;
    EXPECT_FALSE(reply.msg.empty()) << c.name;
  }
  EXPECT_EQ(Server().LogText().find("SMS code", logMark), std::string::npos);
  // The literal becomes a JSON string, so the body is well-formed JSON of the wrong type rather
  // than a syntax error.
  auto broken = Post(Server(), "/app/send_code", "not an object");
  EXPECT_EQ(broken.code, 400);
}

TEST_F(AuthTest, CodeLoginRefusesWrongExpiredAndForeignCodes) {
  struct Case {
    const char* name;
    // Brings the server into the state for the case and returns the code that the loop then tries
    // to log in with.
    std::function<std::string(DevServer&)> prepare;  // gives the code to try
  };
  // Gives a well-formed code that differs from the real one whatever that is: "000000" turns into
  // "111111", everything else into "000000".
  auto wrong = [](const std::string& code) {
    return code == "000000" ? std::string("111111") : std::string("000000");
  };
  const Case cases[] = {
      {"no code requested", [](DevServer&) { return std::string("123456"); }},
      {"wrong code", [&](DevServer& s) { return wrong(SendCode(s, kPhone, "1")); }},
      {"expired code",
       [](DevServer& s) {
         std::string code = SendCode(s, kPhone, "1");
         // One second more than five minutes, after which the code must no longer work.
         s.AdvanceClock(301);
         return code;
       }},
      {"code for the password", [](DevServer& s) { return SendCode(s, kPhone, "2"); }},
      {"five wrong tries use the code up",
       [&](DevServer& s) {
         // Returns the right code after five failed logins, so the sixth try is refused although
         // its digits are correct.
         std::string code = SendCode(s, kPhone, "1");
         for (int i = 0; i < 5; ++i)
           Post(s, "/app/code_register_login", CodeLoginBody(kPhone, wrong(code)));
         return code;
       }},
      {"an older code after a newer one",
       [](DevServer& s) {
         std::string first = SendCode(s, kPhone, "1");
         // Gets past the resend limit, so that the second code is really issued and replaces the
         // first.
         s.AdvanceClock(61);
         std::string second = SendCode(s, kPhone, "1");
         // Two random codes can happen to be equal, and then the older one would log in. "x" is no
         // valid code, so the case still ends in a refusal instead of failing by chance.
         return first == second ? std::string("x") : first;
       }},
      {"not six digits", [](DevServer&) { return std::string("12345"); }},
  };
  for (const auto& c : cases) {
    // SetUp resets only once per test. Without a reset for each case, the resend limit would
    // refuse the next SendCode, and codes from one case could affect another.
    ASSERT_TRUE(Server().Reset());
    std::string code = c.prepare(Server());
    auto reply = Post(Server(), "/app/code_register_login", CodeLoginBody(kPhone, code));
    EXPECT_EQ(reply.code, 400) << c.name << ": " << reply.raw;
    EXPECT_TRUE(reply.data.is_null()) << c.name;
    EXPECT_TRUE(Server().Records("users").empty()) << c.name << ": no account without a valid code";
  }
}

// The limit is held per pair of phone and type: the same pair is refused at once, while the other
// type or another phone still gets a code. Advancing by exactly 60 seconds is enough, so the limit
// ends at the sixtieth second and not after it.
TEST_F(AuthTest, CodesAreRateLimitedPerPhoneAndPurpose) {
  SendCode(Server(), kPhone, "1");
  EXPECT_EQ(Post(Server(), "/app/send_code", {{"phone", kPhone}, {"type", "1"}}).code, 429);
  EXPECT_EQ(Post(Server(), "/app/send_code", {{"phone", kPhone}, {"type", "2"}}).code, 200);
  EXPECT_EQ(Post(Server(), "/app/send_code", {{"phone", "13900139000"}, {"type", "1"}}).code, 200);
  ASSERT_TRUE(Server().AdvanceClock(60));
  EXPECT_EQ(Post(Server(), "/app/send_code", {{"phone", kPhone}, {"type", "1"}}).code, 200);
}

// No account is made beforehand: setting a password with a valid code of type 2 is enough for the
// password login that follows.
TEST_F(AuthTest, PasswordSetByCodeThenPasswordLogin) {
  const std::string password = "Lumi2026pw";
  std::string code = SendCode(Server(), kPhone, "2");
  auto set = Post(Server(), "/app/forget_password",
                  {{"phone", kPhone}, {"code", code}, {"password", password}, {"userType", "13"}});
  ASSERT_EQ(set.code, 200) << set.raw;

  auto login =
      Post(Server(), "/app/login", {{"phone", kPhone}, {"password", password}, {"userType", "13"}});
  ASSERT_EQ(login.code, 200) << login.raw;
  EXPECT_EQ(PostEmpty(Server(), "/app/user_home_page", login.data["token"]).code, 200);

  // Differs from the real password in the last letter only. The unknown phone below is sent with
  // the right password, so each request has a single reason to fail.
  auto wrong = Post(Server(), "/app/login",
                    {{"phone", kPhone}, {"password", "Lumi2026px"}, {"userType", "13"}});
  auto unknown = Post(Server(), "/app/login",
                      {{"phone", "13900139000"}, {"password", password}, {"userType", "13"}});
  EXPECT_EQ(wrong.code, 400);
  EXPECT_EQ(unknown.code, 400);
  EXPECT_EQ(wrong.msg, unknown.msg) << "an unknown phone is not told apart from a wrong password";

  // Stored salted and hashed: neither the database file nor the log holds the password.
  EXPECT_EQ(Server().LogText().find(password), std::string::npos);
  // Stopped first so that the files are not being written while they are read. SQLite may keep
  // recent pages in the -wal file, hence both are searched; if that file is absent, FileText adds
  // nothing.
  Server().Stop();
  std::string db = FileText(Server().Folder() + "/devserver.db") +
                   FileText(Server().Folder() + "/devserver.db-wal");
  // Shows that the text read does contain the password record. Without it, the next check would
  // also pass on empty or wrong files.
  EXPECT_NE(db.find("pbkdf2-sha256$"), std::string::npos);
  EXPECT_EQ(db.find(password), std::string::npos);
  // Later tests of the suite use the same server, and their SetUp fails when it is not running.
  ASSERT_TRUE(Server().Start()) << Server().Error();
}

TEST_F(AuthTest, PasswordRules) {
  struct Case {
    std::string password;
    bool accepted;
  };
  // Both ends of the length range are tried: 5 characters are refused and 6 accepted, 20 accepted
  // and 21 refused. The Chinese password has 6 characters, or 18 bytes in UTF-8, so its length
  // fits either way and only its characters can be the reason for the refusal.
  const Case cases[] = {
      {"abc12", false},
      {"abc123", true},
      {std::string(20, 'a'), true},
      {std::string(21, 'a'), false},
      {"abc 1234", false},
      {"密码密码密码", false},
      {"", false},
      {"P@ss-w0rd!", true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Server().Reset());
    std::string code = SendCode(Server(), kPhone, "2");
    auto reply =
        Post(Server(), "/app/forget_password",
             {{"phone", kPhone}, {"code", code}, {"password", c.password}, {"userType", "13"}});
    EXPECT_EQ(reply.code == 200, c.accepted) << "'" << c.password << "': " << reply.raw;
    // Tries the same password after a refusal too: a rejected password must not have been stored.
    auto login = Post(Server(), "/app/login",
                      {{"phone", kPhone}, {"password", c.password}, {"userType", "13"}});
    EXPECT_EQ(login.code == 200, c.accepted) << c.password;
  }
}

TEST_F(AuthTest, UserEndpointsAnswer401WithoutAValidToken) {
  const char* paths[] = {"/app/user_home_page",
                         "/app/user_vision_labels",
                         "/app/classicCaseList",
                         "/app/teacher_info_evaluation_list",
                         "/app/submit_teacher_evaluation",
                         "/app/fromSubmitInfo",
                         "/app/generalClickLog",
                         "/app/user_write_off"};
  std::string token = Server().CreateUser(kPhone);
  ASSERT_FALSE(token.empty());
  std::string other = Server().CreateUser("13900139000");
  // Expires tokens by phone, so the first user's token stays valid for the check at the end.
  ASSERT_TRUE(Server().ExpireTokens("13900139000"));
  struct Case {
    const char* name;
    std::string token;
  };
  // The changed token keeps its first 63 characters and gets another last one, "1" in place of "0"
  // and "0" in place of anything else. It has the right length and form but is certain to differ
  // from the real token.
  const Case cases[] = {
      {"no token", ""},
      {"unknown token", std::string(64, 'a')},
      {"token with a changed digit", token.substr(0, 63) + (token[63] == '0' ? "1" : "0")},
      {"expired token", other}};
  for (const char* path : paths)
    for (const auto& c : cases) {
      // The body is empty even for endpoints that submit data, so the answer about the token has
      // to come before any complaint about missing fields.
      auto reply = PostEmpty(Server(), path, c.token);
      EXPECT_EQ(reply.status, 200) << path << " " << c.name;
      EXPECT_EQ(reply.code, 401) << path << " " << c.name << ": " << reply.raw;
    }
  // The refusals above must not have harmed the valid token.
  EXPECT_EQ(PostEmpty(Server(), "/app/user_home_page", token).code, 200);
}

// Clock advances add up: the token still works after 29 days and is refused after 31, which places
// its lifetime between the two without fixing the exact second.
TEST_F(AuthTest, TokensExpireAfterTheirLifetime) {
  std::string token = LoginByCode(Server(), kPhone);
  ASSERT_FALSE(token.empty());
  ASSERT_TRUE(Server().AdvanceClock(29 * 24 * 3600));
  EXPECT_EQ(PostEmpty(Server(), "/app/user_home_page", token).code, 200);
  ASSERT_TRUE(Server().AdvanceClock(2 * 24 * 3600));
  EXPECT_EQ(PostEmpty(Server(), "/app/user_home_page", token).code, 401);
}

TEST_F(AuthTest, WriteOffEndsTheAccount) {
  std::string token = Server().CreateUser(kPhone, "abc123");
  ASSERT_FALSE(token.empty());
  // Kept to compare ids later, since the record is gone after the write-off.
  auto first = Server().Records("users");
  ASSERT_EQ(first.size(), 1u);

  EXPECT_EQ(PostEmpty(Server(), "/app/user_write_off", token).code, 200);
  // Both ways in must close: the token already given out, and the phone with its password.
  EXPECT_EQ(PostEmpty(Server(), "/app/user_home_page", token).code, 401);
  EXPECT_EQ(
      Post(Server(), "/app/login", {{"phone", kPhone}, {"password", "abc123"}, {"userType", "13"}})
          .code,
      400);
  EXPECT_TRUE(Server().Records("users").empty());

  // The phone can register again, as a new account.
  ASSERT_FALSE(LoginByCode(Server(), kPhone).empty());
  auto again = Server().Records("users");
  ASSERT_EQ(again.size(), 1u);
  // A different id shows that the old account was not simply brought back to life.
  EXPECT_NE(again[0]["id"], first[0]["id"]);
}

// A script logs in by code without reading the log: with --sms-code every code is that value,
// still sent, used up and bound to its phone like a random one.
TEST(FixedSmsCodeTest, EveryCodeIsTheGivenValue) {
  // Needs a server of its own, because the fixed code is part of the configuration and the suite's
  // shared server runs without it.
  DevServer::Config config;
  config.smsCode = "246810";
  DevServer server(config);
  ASSERT_TRUE(server.Start()) << server.Error();
  const std::string other = "13900139000";
  // Both phones hold the same digits at once. That lets the last check show that a code used up by
  // one phone still works for the other.
  for (const std::string& phone : {std::string(kPhone), other}) {
    ASSERT_EQ(Post(server, "/app/send_code", {{"phone", phone}, {"type", "1"}}).code, 200);
    EXPECT_EQ(server.WaitForSmsCode(phone), "246810");
  }
  EXPECT_NE(Post(server, "/app/code_register_login", CodeLoginBody(kPhone, "135790")).code, 200);
  auto login = Post(server, "/app/code_register_login", CodeLoginBody(kPhone, "246810"));
  ASSERT_EQ(login.code, 200) << login.raw;
  EXPECT_EQ(login.data["phone"], kPhone);
  EXPECT_NE(Post(server, "/app/code_register_login", CodeLoginBody(kPhone, "246810")).code, 200)
      << "the code is used up";
  EXPECT_EQ(Post(server, "/app/code_register_login", CodeLoginBody(other, "246810")).code, 200);
}

}  // namespace
}  // namespace lumi::testing
