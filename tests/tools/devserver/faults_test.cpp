// Fault injection of the stand-in server: each kind as a client sees it, counts, path patterns,
// faults given at start, and clearing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ApiHelpers.h"

namespace lumi::testing {
namespace {

constexpr const char* kHome = "/app/user_home_page";

class FaultsTest : public DevServerSuite {
 protected:
  void SetUp() override {
    DevServerSuite::SetUp();
    _token = Server().CreateUser("13800138000");
    ASSERT_FALSE(_token.empty());
  }
  // A request that succeeds when nothing interferes, so every other outcome in these tests comes
  // from the injected fault.
  ApiReply Home() { return PostEmpty(Server(), kHome, _token); }
  std::string _token;
};

TEST_F(FaultsTest, EachKindAsTheClientSeesIt) {
  struct Case {
    const char* kind;
    // Without a value the kind falls back on its own default; for "code" that is -1, as the table
    // checks.
    std::optional<long long> value;
    std::function<void(const ApiReply&)> check;
  };
  const Case cases[] = {
      {"reset", std::nullopt,
       [](const ApiReply& r) {
         EXPECT_FALSE(r.delivered);
         EXPECT_NE(r.error, httplib::Error::Success);
       }},
      {"status", 503, [](const ApiReply& r) { EXPECT_EQ(r.status, 503); }},
      {"status", 401, [](const ApiReply& r) { EXPECT_EQ(r.status, 401); }},
      {"html", std::nullopt,
       [](const ApiReply& r) {
         EXPECT_EQ(r.status, 200);
         EXPECT_EQ(r.contentType.rfind("text/html", 0), 0u);
         EXPECT_TRUE(r.body.is_null()) << "not JSON: " << r.raw;
       }},
      {"truncate", std::nullopt,
       [](const ApiReply& r) {
         EXPECT_FALSE(r.delivered) << "a short body is a failed transfer";
         EXPECT_EQ(r.error, httplib::Error::Read);
       }},
      {"code", std::nullopt,
       [](const ApiReply& r) {
         EXPECT_EQ(r.status, 200);
         EXPECT_EQ(r.code, -1);
         EXPECT_TRUE(r.data.is_null());
       }},
      {"code", 500, [](const ApiReply& r) { EXPECT_EQ(r.code, 500); }},
      {"delay", 50, [](const ApiReply& r) { EXPECT_EQ(r.code, 200) << "a delay still replies"; }},
  };
  for (const auto& c : cases) {
    // The checks sit in lambdas shared by one loop, so a failure's line alone would not always
    // tell the case; the trace adds kind and value.
    SCOPED_TRACE(std::string(c.kind) + (c.value ? " " + std::to_string(*c.value) : ""));
    ASSERT_TRUE(Server().SetFault(kHome, c.kind, c.value, 1));
    c.check(Home());
    // Proves that the fault is spent, and leaves the server without one before the next case sets
    // its own.
    EXPECT_EQ(Home().code, 200) << "a fault with count 1 applies once";
  }
}

TEST_F(FaultsTest, DelayOutlastsAClientTimeout) {
  ASSERT_TRUE(Server().SetFault(kHome, "delay", 3000, 1));
  auto client = Server().Client();
  // The arguments are seconds and microseconds, so the client gives up after 0.3 seconds, long
  // before the delayed reply. The request is built by hand because the helpers offer no way to set
  // a timeout.
  client->set_read_timeout(0, 300 * 1000);
  httplib::Headers h = {{"X-Authorization-With", _token}};
  auto res = client->Post(kHome, h, "", "application/json");
  EXPECT_FALSE(res);
  EXPECT_EQ(res.error(), httplib::Error::Read);
}

TEST_F(FaultsTest, CountsPatternsAndClearing) {
  // A count of 2 faults exactly two requests, and the third goes through. Hits counts all three.
  ASSERT_TRUE(Server().SetFault(kHome, "status", 502, 2));
  EXPECT_EQ(Home().status, 502);
  EXPECT_EQ(Home().status, 502);
  EXPECT_EQ(Home().code, 200);
  EXPECT_EQ(Server().Hits(kHome), 3) << "faulted requests are counted too";

  ASSERT_TRUE(Server().SetFault("/app/*", "code", std::nullopt, 0));
  EXPECT_EQ(Home().code, -1);
  EXPECT_EQ(Post(Server(), "/app/login", {{"phone", "13800138000"}, {"password", "x"}}).code, -1);
  // This report gets through and is stored; the log check at the end of the test relies on it
  // being the only one.
  EXPECT_EQ(Get(Server(), "/logstores/kivra/track?APIVersion=0.6.0").status, 200)
      << "outside the prefix";
  EXPECT_EQ(Home().code, -1) << "count 0 stays";
  // Cleared by the same pattern it was set with.
  ASSERT_TRUE(Server().ClearFaults("/app/*"));
  EXPECT_EQ(Home().code, 200);

  ASSERT_TRUE(Server().SetFault("*", "status", 500));
  EXPECT_EQ(Get(Server(), "/logstores/kivra/track?APIVersion=0.6.0").status, 500);
  ASSERT_TRUE(Server().ClearFaults());
  EXPECT_EQ(Home().code, 200);
  EXPECT_TRUE(Server().LogReports().size() == 1u) << "only the unfaulted report was stored";

  // Refused settings: a kind that does not exist, a number that is no HTTP status, and a path
  // without its leading slash.
  EXPECT_FALSE(Server().SetFault(kHome, "explode"));
  EXPECT_FALSE(Server().SetFault(kHome, "status", 42));
  EXPECT_FALSE(Server().SetFault("app/no-slash", "reset"));
}

TEST(FaultsAtStartTest, SwitchesInjectFromTheFirstRequest) {
  // Each switch reads path, kind, value and count. The first fault has a count of 1, so the second
  // send_code succeeds; the login fault gives no count and goes on applying, which is why login is
  // tried twice.
  DevServer server(
      {{"--fault", "/app/send_code,status,503,1", "--fault", "/app/login,code,-1"}, "", false});
  ASSERT_TRUE(server.Start()) << server.Error();
  nlohmann::ordered_json body = {{"phone", "13800138000"}, {"type", "1"}};
  EXPECT_EQ(Post(server, "/app/send_code", body).status, 503);
  EXPECT_EQ(Post(server, "/app/send_code", body).code, 200);
  EXPECT_EQ(Post(server, "/app/login", {{"phone", "13800138000"}, {"password", "abc123"}}).code,
            -1);
  EXPECT_EQ(Post(server, "/app/login", {{"phone", "13800138000"}, {"password", "abc123"}}).code,
            -1);
}

// A bad switch ends the process at startup, so Start reports failure, and the exit status and
// message tell why.
TEST(FaultsAtStartTest, MalformedFaultSwitchStopsTheServer) {
  DevServer server({{"--fault", "/app/login,melt"}, "", false});
  EXPECT_FALSE(server.Start());
  EXPECT_EQ(server.LastExitStatus(), 2);
  EXPECT_NE(server.Error().find("unknown fault kind"), std::string::npos) << server.Error();
}

TEST(FaultsOnContentTest, TruncatedAndResetFiles) {
  DevServer probe;  // only for its temporary folder
  std::string tree = probe.Folder() + "/tree";
  std::filesystem::create_directories(tree);
  std::string data(100000, 'x');
  std::ofstream(tree + "/big.bin", std::ios::binary) << data;
  DevServer server({{}, tree, false});
  ASSERT_TRUE(server.Start()) << server.Error();

  // For "truncate" the value is the number of body bytes sent before the connection ends, 1000 of
  // the 100000 here.
  ASSERT_TRUE(server.SetFault("/QelShuXue/big.bin", "truncate", 1000, 1));
  auto cut = Get(server, "/QelShuXue/big.bin");
  EXPECT_FALSE(cut.delivered);
  ASSERT_TRUE(server.SetFault("/QelShuXue/*", "reset", std::nullopt, 1));
  EXPECT_FALSE(Get(server, "/QelShuXue/big.bin").delivered);
  // Both faults had a count of 1, so the third request must bring the file whole.
  auto whole = Get(server, "/QelShuXue/big.bin");
  ASSERT_TRUE(whole.delivered);
  EXPECT_EQ(whole.raw, data);

  // A raw look at the truncated reply: the full length is announced, fewer bytes arrive.
  ASSERT_TRUE(server.SetFault("/QelShuXue/big.bin", "truncate", 1000, 1));
  size_t received = 0;
  std::string announced;
  auto client = server.Client();
  // A failed transfer leaves no response to inspect, so the Get helper could not show these
  // numbers. The callbacks see the headers and each piece of the body as they arrive, and
  // returning true keeps the transfer going until the server cuts it.
  auto res = client->Get(
      "/QelShuXue/big.bin",
      [&](const httplib::Response& r) {
        announced = r.get_header_value("Content-Length");
        return true;
      },
      [&](const char*, size_t n) {
        received += n;
        return true;
      });
  EXPECT_FALSE(res);
  EXPECT_EQ(announced, "100000");
  EXPECT_EQ(received, 1000u);
}

}  // namespace
}  // namespace lumi::testing
