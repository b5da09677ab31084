// PostJson against the stand-in server over real sockets: every outcome of a backend call, what
// the user is shown, what reaches the server and how often.
#include <gtest/gtest.h>

#include <optional>

#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "tests/app/framework/net/AppNetFixture.h"
#include "tests/support/DevServer.h"

namespace {

using appnet::LogCapture;

// Its fields cover a string, an absent string, a number, a flag and a list, so one body shows how
// each is sent. nickName is never set and goes out as null.
struct HomeProbe {
  AbsentString phone;
  AbsentString nickName;
  int age = 7;
  bool vip = false;
  std::vector<int> ids;
  LUMI_JSON_RECORD(HomeProbe, phone, nickName, age, vip, ids)
};

struct PasswordLogin {
  std::string phone;
  std::string password;
  LUMI_JSON_RECORD(PasswordLogin, phone, password)
};
struct SendCode {
  std::string phone;
  std::string type;
  LUMI_JSON_RECORD(SendCode, phone, type)
};
struct CodeLogin {
  std::string phone;
  std::string code;
  std::string deviceType;
  LUMI_JSON_RECORD(CodeLogin, phone, code, deviceType)
};
const char* kPath = "/app/user_home_page";
// The exact bytes expected at the server. The ids are filled in only after PostJson was called, so
// [1,2] here proves that the record is read late.
const std::string kBody =
    R"({"phone":"13800000000","nickName":null,"age":7,"vip":false,"ids":[1,2]})";

// One DevServer is shared by all tests of the suite; each test starts by clearing its faults and
// pointing the settings at it again.
class PostJsonTest : public appnet::AppNetFixture {
 protected:
  static void SetUpTestSuite() {
    server = new lumi::testing::DevServer();
    ASSERT_TRUE(server->Start()) << server->Error();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    server->ClearFaults();
    // The order matters: the server first puts its address into the settings, and ApplySettings
    // then carries it into HttpsConfig.
    server->ApplyToSettings();
    HttpsConfig::ApplySettings();
  }
  static lumi::testing::DevServer* server;
};
lumi::testing::DevServer* PostJsonTest::server = nullptr;

TEST_F(PostJsonTest, EveryOutcomeOfABackendCall) {
  // The two overlay requests. The digit in the opening one follows the popup flag, so the row with
  // popup off starts with 0; the closing one is 0 either way.
  const std::string W1 = "WaitLoadActiveSet:1", W0 = "WaitLoadActiveSet:0";
  nettest::SilentListener silent;
  const std::string silentUrl = "https://127.0.0.1:" + std::to_string(silent.Port()) + kPath;
  // A real account is needed for the rows that are logged in, as the server's own handler answers
  // one of them.
  std::string token = server->CreateUser("13912345678", "secret-pass-1");
  ASSERT_FALSE(token.empty());
  // Registered before the first request, so that the check at the end of the test knows what to
  // look for.
  LogCapture::Instance().AddSecret(token);

  // One call and all that is expected of it. Rows are filled by position and may stop early;
  // fields left out keep the defaults below, such as one hit at the server.
  struct Row {
    const char* name;
    std::string fault;
    // The meaning depends on the fault: the envelope code for "code", the HTTP status for
    // "status", the length of the wait for "delay".
    long long value = 0;
    bool popup = true;
    bool login = false;
    bool noNetwork = false;
    std::string url;  // "" : the stand-in server
    double timeout = 2;
    // Both stay false for an expired login and for no network: the user is then told by the canvas
    // alone, and neither callback runs.
    bool success = false, fail = false;
    std::vector<std::string> shown;  // what the canvas was asked, in order
    // One hit also says that a failed call is not sent again, not even after a reset connection.
    int hits = 1;
  };
  // Three different replies lead to the same login prompt: envelope code 401, code -1 and HTTP
  // status 401. Without a network the call ends before the overlay is asked for, so that row has a
  // single request and no hit.
  std::vector<Row> rows = {
      {"code 0", "code", 0, true, false, false, "", 2, true, false, {W1, W0}},
      {"code 200 from the real handler", "", 0, true, true, false, "", 2, true, false, {W1, W0}},
      {"code 401",
       "code",
       401,
       true,
       false,
       false,
       "",
       2,
       false,
       false,
       {W1, "OpenLoginExpired", W0}},
      {"code -1",
       "code",
       -1,
       true,
       false,
       false,
       "",
       2,
       false,
       false,
       {W1, "OpenLoginExpired", W0}},
      {"HTTP 401",
       "status",
       401,
       true,
       true,
       false,
       "",
       2,
       false,
       false,
       {W1, "OpenLoginExpired", W0}},
      {"code 500 with a message",
       "code",
       500,
       true,
       false,
       false,
       "",
       2,
       false,
       true,
       {W1, "StatusBarTip:服务器繁忙，请稍后再试", W0}},
      {"HTML page with status 200",
       "html",
       0,
       true,
       false,
       false,
       "",
       2,
       false,
       true,
       {W1, "StatusBarTip:Info:首页\nMeg:返回数据无法解析", W0}},
      {"request time-out without overlay",
       "delay",
       3000,
       false,
       false,
       false,
       "",
       0.6,
       false,
       true,
       {W0, "OpenDateRequest", "StatusBarTip:Info:首页\nMeg:请求未在指定时间内完成", W0}},
      {"connection time-out",
       "",
       0,
       true,
       false,
       false,
       silentUrl,
       0.4,
       false,
       true,
       {W1, "StatusBarTip:Info:首页\nMeg:与服务器的连接超时", W0},
       0},
      {"connection reset after the request",
       "reset",
       0,
       true,
       false,
       false,
       "",
       2,
       false,
       true,
       {W1, "StatusBarTip:Info:首页\nMeg:请求执行过程中出现意外错误", W0}},
      {"no network", "", 0, true, false, true, "", 2, false, false, {"OpenNotReachable"}, 0},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // All rows use the same path on the same server, so the last row's fault has to be lifted
    // first. A row without a fault gets the real handler's answer.
    server->ClearFaults();
    if (!row.fault.empty()) {
      ASSERT_TRUE(server->SetFault(kPath, row.fault, row.value));
    }
    ctr->Requests.clear();
    GameStatic::IsLogin = row.login;
    // The token is set or taken away together with the login flag, so nothing carries over from a
    // row that was logged in.
    GameStatic::User_token = row.login ? AbsentString(token) : std::nullopt;
    engine::Reachability::SetProvider(row.noNetwork
                                          ? engine::Reachability::Provider([](const std::string&) {
                                              return engine::NetworkReachability::NotReachable;
                                            })
                                          : nullptr);
    // Both limits get the same value; how the other side behaves decides which one runs out. The
    // silent listener holds up the connection, the delayed reply the request.
    HttpWeb::ConnectTimeoutSeconds = row.timeout;
    HttpWeb::RequestTimeoutSeconds = row.timeout;
    // The server's counter runs on through all rows, so only the difference belongs to this one.
    int hitsBefore = server->Hits(kPath);

    auto probe = std::make_shared<HomeProbe>();
    probe->phone = "13800000000";
    bool success = false, fail = false, ended = false;
    bool tipBeforeFail = false;
    std::string text;
    // Over is given the shared record itself, so a change made after this line can still reach the
    // body.
    auto config = HttpFromConfig::Make(
        "首页", HttpsConfig::UserHomePage, JsonUploadStream::Over(probe),
        [&](HttpFromConfig& c) {
          success = true;
          text = c.TextContent;
        },
        [&](HttpFromConfig&) {
          fail = true;
          // Looks at the canvas requests at the moment Fail runs, which tells whether the tip was
          // already shown by then.
          for (auto& r : ctr->Requests) tipBeforeFail |= r.rfind("StatusBarTip", 0) == 0;
        });
    config->IsPopup = row.popup;
    if (!row.url.empty()) config->Url = row.url;
    // Finally is the one callback that runs in every row, including those with neither Success nor
    // Fail, so it is what the wait depends on.
    config->Finally = [&](HttpFromConfig&) { ended = true; };
    HttpWeb::PostJson(config);
    probe->ids = {1, 2};  // the record is read when the request goes out
    ASSERT_TRUE(RunUntil([&] { return ended; }));

    EXPECT_EQ(success, row.success);
    EXPECT_EQ(fail, row.fail);
    // A failure code runs the callback before its tip; a transport failure shows the tip first.
    bool transport = row.name == std::string("request time-out without overlay") ||
                     row.name == std::string("connection time-out") ||
                     row.name == std::string("connection reset after the request");
    if (fail) {
      EXPECT_EQ(tipBeforeFail, transport);
    }
    // Compares the whole list, so a missing, extra or misplaced request fails as well.
    EXPECT_EQ(ctr->Requests, row.shown);
    // The silent listener's row does not go to this server, so its counter says nothing there.
    if (row.url.empty()) {
      EXPECT_EQ(server->Hits(kPath) - hitsBefore, row.hits);
    }
    if (success) {
      EXPECT_NE(text.find("\"code\""), std::string::npos);
      EXPECT_NE(text.find("\"data\""), std::string::npos)
          << "the whole reply, envelope and payload";
    }
    // Where no request arrived, the server's last request would belong to an earlier row.
    if (row.url.empty() && row.hits > 0) {
      auto last = server->LastRequest(kPath);
      ASSERT_TRUE(last.has_value());
      // The body is checked for the failing rows too: the fault changes the answer, not what was
      // sent.
      EXPECT_EQ(last->body, kBody);
      EXPECT_EQ(last->Header("Content-Type").value_or(""), "application/json; charset=utf-8");
      auto header = last->Header("X-Authorization-With");
      // The header is there only for a logged-in user, and its value is the bare token. Without a
      // login it is left out altogether and not sent empty.
      EXPECT_EQ(header.has_value(), row.login);
      if (row.login) {
        EXPECT_EQ(*header, token);
      }
    }
  }
  EXPECT_EQ(LogCapture::Instance().Leaks(), "");
}

// Walks through a password login, a request for a code and a login with that code. Each secret is
// registered as soon as it is known, and the log is checked after the last one.
TEST_F(PostJsonTest, LoginsAndCodesNeverReachTheLog) {
  const std::string phone = "13712345678", password = "pass-word-77";
  LogCapture::Instance().AddSecret(password);
  ASSERT_FALSE(server->CreateUser(phone, password).empty());

  // Sends one body, waits for Finally and returns the reply text. The result is empty if Success
  // did not run.
  auto post = [&](const char* name, const char* path, HttpFromConfig::StreamRef body) {
    std::string reply;
    bool ended = false;
    auto c = HttpFromConfig::Make(
        name, path, body, [&](HttpFromConfig& cfg) { reply = cfg.TextContent; }, nullptr);
    c->Finally = [&](HttpFromConfig&) { ended = true; };
    HttpWeb::PostJson(c);
    EXPECT_TRUE(RunUntil([&] { return ended; }));
    return reply;
  };
  std::string login = post("密码登录", HttpsConfig::PasswordLogin,
                           JsonUploadStream::Of(PasswordLogin{phone, password}));
  // On a reply object without data or token, operator[] gives null, so the next check fails and
  // prints the reply.
  auto token = nlohmann::json::parse(login, nullptr, false)["data"]["token"];
  ASSERT_TRUE(token.is_string()) << login;
  LogCapture::Instance().AddSecret(token.get<std::string>());

  post("发送验证码", HttpsConfig::SendCode, JsonUploadStream::Of(SendCode{phone, "1"}));
  // The code is made by the server after the request above, so the two steps cannot be swapped.
  std::string code = server->WaitForSmsCode(phone);
  ASSERT_FALSE(code.empty());
  LogCapture::Instance().AddSecret(code);
  std::string codeLogin = post("验证码登录", HttpsConfig::CodeLogin,
                               JsonUploadStream::Of(CodeLogin{phone, code, "device"}));
  auto token2 = nlohmann::json::parse(codeLogin, nullptr, false)["data"]["token"];
  ASSERT_TRUE(token2.is_string()) << codeLogin;
  LogCapture::Instance().AddSecret(token2.get<std::string>());

  // Without this check the next one would also pass on a log that had recorded nothing.
  EXPECT_TRUE(LogCapture::Instance().Contains("密码登录\n")) << "the reply itself is logged";
  EXPECT_EQ(LogCapture::Instance().Leaks(), "");
}

// The stand-in server always sends an envelope with a valid code, so the other replies come from
// a local server: each row's path answers with its status and body.
TEST_F(PostJsonTest, TheEnvelopeCodeAndTheStatusDecideTheOutcome) {
  const std::string W1 = "WaitLoadActiveSet:1", W0 = "WaitLoadActiveSet:0";
  const std::string unreadable = "StatusBarTip:Info:首页\nMeg:返回数据无法解析";
  // Without a code the HTTP status decides: 200 succeeds, while 500 fails and shows the reply's
  // msg. A bad code beside status 502 is treated the same way. With status 200, however, a code
  // that is text, fractional or out of range makes the reply unreadable, even if it has a msg.
  // 4294967496 would become 200 if cut to 32 bits, so it must not pass as success.
  struct Row {
    const char* name;
    int status;
    std::string body;
    bool success;
    std::string tip;  // "" : none
  } rows[] = {
      {"no code with status 200", 200, R"({"msg":"","data":{"n":1}})", true, ""},
      {"code 200 as a whole float", 200, R"({"code":200.0,"data":{}})", true, ""},
      {"no code with status 500", 500, R"({"msg":"服务器错误"})", false, "StatusBarTip:服务器错误"},
      {"no code and no message with status 404", 404, R"({})", false, unreadable},
      {"a bad code with status 502", 502, R"({"code":"x","msg":"网关错误"})", false,
       "StatusBarTip:网关错误"},
      {"code past 32 bits", 200, R"({"code":4294967496,"msg":"m"})", false, unreadable},
      {"fractional code", 200, R"({"code":200.7,"msg":"m"})", false, unreadable},
      {"code out of every range", 200, R"({"code":1e30,"msg":"m"})", false, unreadable},
      {"code as text", 200, R"({"code":"200","msg":"m"})", false, unreadable},
  };
  nettest::LocalServer local;
  local.Http().Post(R"(/r/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
    // The number in the path is the row's index: /r/3 answers with the status and body of rows[3].
    const Row& row = rows[std::stoi(req.matches[1].str())];
    res.status = row.status;
    res.set_content(row.body, "application/json");
  });
  ASSERT_TRUE(local.Start());
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    ctr->Requests.clear();
    bool success = false, fail = false, ended = false;
    std::string text;
    auto c = HttpFromConfig::Make(
        "首页", local.Url(), "/r/" + std::to_string(i), nullptr,
        [&](HttpFromConfig& cfg) {
          success = true;
          text = cfg.TextContent;
        },
        [&](HttpFromConfig&) { fail = true; }, true);
    c->Finally = [&](HttpFromConfig&) { ended = true; };
    HttpWeb::PostJson(c);
    ASSERT_TRUE(RunUntil([&] { return ended; }));
    EXPECT_EQ(success, row.success);
    // None of these rows is an expired login, so exactly one of the two callbacks must have run.
    EXPECT_EQ(fail, !row.success);
    if (success) {
      // Success gets the body byte for byte, with the envelope still around the data.
      EXPECT_EQ(text, row.body);
    }
    // The overlay opens and closes around each call, and a tip, if there is one, comes between the
    // two.
    std::vector<std::string> shown = {W1};
    if (!row.tip.empty()) shown.push_back(row.tip);
    shown.push_back(W0);
    EXPECT_EQ(ctr->Requests, shown);
  }
}

// An environment's TearDown runs after the last test, so this check covers the log of the whole
// run and not just the two tests that look for themselves.
class SecretScan : public ::testing::Environment {
 public:
  void TearDown() override {
    EXPECT_EQ(LogCapture::Instance().Leaks(), "") << "a secret reached the log";
  }
};
// The initializer runs before main, early enough for the registration to count. GoogleTest takes
// ownership of the object and deletes it, so it must not be deleted here.
const auto* kScan = ::testing::AddGlobalTestEnvironment(new SecretScan);

}  // namespace
