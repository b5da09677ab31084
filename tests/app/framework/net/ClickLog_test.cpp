// The click log: batching, upload to the stand-in server, what happens to records during and
// after an upload.
#include <gtest/gtest.h>

#include "app/framework/model/OnClickLogManager.h"
#include "engine/core/LocalTime.h"
#include "tests/app/framework/net/AppNetFixture.h"
#include "tests/support/DevServer.h"

namespace {

using Manager = OnClickLogManager;
// The upload address on the server, used to count hits, plant faults and fetch the last request.
const char* kPath = "/app/generalClickLog";

// One server serves the whole suite while each test logs in afresh. Its hit counter runs on
// between tests, so they compare against a count taken at their own start.
class ClickLogTest : public appnet::AppNetFixture {
 protected:
  static void SetUpTestSuite() {
    server = new lumi::testing::DevServer();
    ASSERT_TRUE(server->Start()) << server->Error();
  }
  static void TearDownTestSuite() { delete server; }
  void SetUp() override {
    // A fault left behind by an earlier test would otherwise still act, as the server is shared.
    server->ClearFaults();
    // HttpsConfig takes its values from the settings, so the server has to write its own there
    // first.
    server->ApplyToSettings();
    HttpsConfig::ApplySettings();
    token = server->CreateUser(phone);
    ASSERT_FALSE(token.empty());
    appnet::LogCapture::Instance().AddSecret(token);
    // The fixture's constructor has reset GameStatic, so the login is set up here, after it.
    // Without IsLogin the manager keeps records but sends nothing.
    GameStatic::IsLogin = true;
    GameStatic::User_token = token;
    GameStatic::User_phone = phone;
  }
  // Adds n records named prefix0 to prefix(n-1) without running a frame in between; Tap(1, "last")
  // adds last0.
  void Tap(int n, const std::string& prefix = "btn") {
    for (int i = 0; i < n; ++i)
      Manager::GetInstance().AddLogData(
          {"按钮", prefix + std::to_string(i), "2026/18/12 09:05:03"});
  }
  // Also true when no upload ever began, so the tests check the hit count, the list or the request
  // body besides waiting for this.
  bool Idle() { return !Manager::GetInstance().IsUploading(); }
  static lumi::testing::DevServer* server;
  std::string phone = "13611112222", token;
};
lumi::testing::DevServer* ClickLogTest::server = nullptr;

TEST_F(ClickLogTest, TheEleventhTapSendsTheWholeList) {
  int hits = server->Hits(kPath);
  Tap(10);
  // Runs time on so that an upload started too early would have reached the server before the
  // count is compared.
  Advance(0.5);
  EXPECT_EQ(server->Hits(kPath), hits) << "ten taps send nothing";
  Tap(1, "last");
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  EXPECT_EQ(server->Hits(kPath), hits + 1);
  auto last = server->LastRequest(kPath);
  ASSERT_TRUE(last);
  // ordered_json keeps the keys as they were sent. Plain json sorts them, which would put phone
  // before version0S and make the order check meaningless.
  auto body = nlohmann::ordered_json::parse(last->body);
  std::vector<std::string> keys;
  for (auto& [k, v] : body.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"clickLog", "version0S", "phone", "source"}));
  EXPECT_EQ(body["clickLog"].size(), 11u);
  EXPECT_EQ(body["clickLog"][10]["buttonName"], "last0");
  EXPECT_EQ(body["clickLog"][0].begin().key(), "chinaName");
  EXPECT_EQ(body["version0S"].begin().key(), "version");
  EXPECT_EQ(body["phone"], phone);
  EXPECT_EQ(body["source"], "Zelvino");
  EXPECT_EQ(last->Header("X-Authorization-With").value_or(""), token);
  EXPECT_TRUE(Manager::GetInstance().LogData().empty());
  // After a successful upload the next ten taps send nothing again.
  Tap(10);
  Advance(0.5);
  EXPECT_EQ(server->Hits(kPath), hits + 1);
}

TEST_F(ClickLogTest, TapsDuringAnUploadWaitForTheNextOne) {
  // Holds the answer back long enough for the later taps to fall inside the running upload.
  ASSERT_TRUE(server->SetFault(kPath, "delay", 600));
  int hits = server->Hits(kPath);
  Tap(11);
  Advance(0.1);  // the body has gone out
  EXPECT_TRUE(Manager::GetInstance().IsUploading());
  Tap(5, "late");  // more than 10 held, but one upload runs at a time
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  EXPECT_EQ(server->Hits(kPath), hits + 1);
  auto body = nlohmann::json::parse(server->LastRequest(kPath)->body);
  EXPECT_EQ(body["clickLog"].size(), 11u);
  ASSERT_EQ(Manager::GetInstance().LogData().size(), 5u) << "taps made during the upload are kept";
  EXPECT_EQ(Manager::GetInstance().LogData().front().buttonName, "late0");
  server->ClearFaults();
  // The 5 kept records and these 6 make 11, which passes the limit of ten and starts the second
  // upload, oldest record first.
  Tap(6, "next");
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  body = nlohmann::json::parse(server->LastRequest(kPath)->body);
  EXPECT_EQ(body["clickLog"].size(), 11u);
  EXPECT_EQ(body["clickLog"][0]["buttonName"], "late0");
}

TEST_F(ClickLogTest, AFailedUploadPutsItsRecordsBack) {
  // Each row plants one fault and names the request the controller must then receive: an HTTP
  // status, a code inside the answer, or a broken connection.
  struct Case {
    const char* name;
    std::string fault;
    long long value;
    std::string shown;
  } cases[] = {
      {"server error", "status", 500, "StatusBarTip:Info:点击日志统计\nMeg:返回数据无法解析"},
      {"failure code", "code", 500, "StatusBarTip:服务器繁忙，请稍后再试"},
      {"expired login", "code", -1, "OpenLoginExpired"},
      {"transport failure", "reset", 0, "OpenDateRequest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each row with an empty list, so the counts of 11 and 12 below hold whatever the row
    // before did.
    SingletonResets::ResetAllForTests();
    ctr->Requests.clear();
    server->ClearFaults();
    // The last argument limits the fault to one request, so the second upload below succeeds
    // without clearing it.
    ASSERT_TRUE(server->SetFault(kPath, c.fault, c.value, 1));
    Tap(11);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    ASSERT_EQ(Manager::GetInstance().LogData().size(), 11u);
    // The records return in their old order, with btn0 still at the front.
    EXPECT_EQ(Manager::GetInstance().LogData().front().buttonName, "btn0");
    EXPECT_NE(std::find(ctr->Requests.begin(), ctr->Requests.end(), c.shown), ctr->Requests.end());
    EXPECT_EQ(std::count(ctr->Requests.begin(), ctr->Requests.end(), "WaitLoadActiveSet:1"), 0)
        << "the click log never shows the waiting overlay";
    // The next tap sends them again, with the new one.
    Tap(1, "again");
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    EXPECT_TRUE(Manager::GetInstance().LogData().empty());
    auto body = nlohmann::json::parse(server->LastRequest(kPath)->body);
    EXPECT_EQ(body["clickLog"].size(), 12u);
  }
}

TEST_F(ClickLogTest, NothingIsSentWhileNobodyIsLoggedInAndTheListIsCapped) {
  GameStatic::IsLogin = false;
  int hits = server->Hits(kPath);
  // All taps are made while logged out, so the list passes ten without an upload and grows to its
  // cap. Of the MaxRecords + 40 records, btn0 to btn39 are dropped and btn40 is left in front.
  Tap(static_cast<int>(Manager::MaxRecords) + 40);
  Advance(0.3);
  EXPECT_EQ(server->Hits(kPath), hits);
  ASSERT_EQ(Manager::GetInstance().LogData().size(), Manager::MaxRecords);
  EXPECT_EQ(Manager::GetInstance().LogData().front().buttonName, "btn40") << "the oldest go first";
}

// The day stands before the month: 18 December 2026 reads 2026/18/12.
TEST(ClickTimeTest, YearDayMonthAndA24HourClock) {
  struct Case {
    int y, mo, d, h, mi, s;
    const char* text;
  } cases[] = {{2026, 12, 18, 9, 5, 3, "2026/18/12 09:05:03"},
               {2027, 2, 1, 23, 59, 59, "2027/01/02 23:59:59"},
               {2030, 1, 31, 0, 0, 0, "2030/31/01 00:00:00"}};
  for (const Case& c : cases) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 2026 is stored as 126 and December as
    // 11.
    t.tm_year = c.y - 1900;
    t.tm_mon = c.mo - 1;
    t.tm_mday = c.d;
    t.tm_hour = c.h;
    t.tm_min = c.mi;
    t.tm_sec = c.s;
    EXPECT_EQ(OnClickLogManager::ClickLog::FormatTime(t), c.text);
  }
}

TEST(ClickTimeTest, TheTapTimeComesFromTheEngineClock) {
  ASSERT_TRUE(engine::LocalTime::Fix("2026-07-04 18:09"));
  auto click = OnClickLogManager::ClickLog::Now("按钮", "btn");
  // The engine clock is shared by the whole test program, so it is released before the check; left
  // fixed, it would stand still for later tests.
  engine::LocalTime::Follow();
  // The fixed time names no seconds, so they read 00, and 4 July comes out as 04/07.
  EXPECT_EQ(click.clickTime, "2026/04/07 18:09:00");
}

}  // namespace
