// Certificates are always checked: the stand-in server in TLS mode is trusted only through the CA
// that signed its certificate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/net/HttpClient.h"
#include "engine/platform/Settings.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/DevServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestCa.h"

namespace engine {
namespace {

// Each test points the process-wide "ca_file" setting at a CA before it sends, and the destructor
// clears it so that no later test inherits this one's CA.
class TlsTest : public EngineFixture {
 protected:
  ~TlsTest() override { Settings::Instance().Set("ca_file", ""); }
  // Turns the asynchronous Send into a blocking call: frames run until the callback has copied the
  // response into the local and set the flag.
  HttpResponse Get(const std::string& url) {
    HttpRequest r;
    r.Url = url;
    r.Timeout = 10;
    HttpResponse out;
    bool done = false;
    engine.Get<HttpClient>()->Send(r, [&](HttpResponse& resp) {
      out = resp;
      done = true;
    });
    EXPECT_TRUE(nettest::RunUntil(engine, *clock, [&] { return done; }));
    return out;
  }
};

TEST_F(TlsTest, TheTestCaIsTrustedAndAnyOtherIsATransportFailure) {
  lumi::testing::DevServer::Config config;
  config.tls = true;
  lumi::testing::DevServer server(config);
  ASSERT_TRUE(server.Start()) << server.Error();
  // rfind from position 0 matches only a prefix. Over plain http no certificate would be checked
  // and the rest of the test would prove nothing.
  ASSERT_EQ(server.BaseUrl().rfind("https://", 0), 0u);
  std::string url = server.BaseUrl() + "/__control/ping";

  Settings::Instance().Set("ca_file", server.CaFile());
  HttpResponse trusted = Get(url);
  EXPECT_EQ(trusted.State, HttpState::Finished) << trusted.Error;
  EXPECT_EQ(trusted.Status, 200);

  // The process id in the name keeps test processes that run side by side out of each other's
  // folder.
  auto other =
      std::filesystem::temp_directory_path() / ("lumi-other-ca-" + std::to_string(::getpid()));
  std::filesystem::create_directories(other);
  lumi::testing::TestCa unknown;
  std::string error;
  ASSERT_TRUE(unknown.Create(other.string(), error)) << error;
  Settings::Instance().Set("ca_file", unknown.CaFile());
  // Server and URL are unchanged, so the CA alone can cause this failure. Status 0 means no HTTP
  // reply was received, and one attempt means the failure was not retried.
  HttpResponse refused = Get(url);
  EXPECT_EQ(refused.State, HttpState::Error);
  EXPECT_EQ(refused.Status, 0);
  EXPECT_EQ(refused.Attempts, 1);
  EXPECT_FALSE(refused.Error.empty());

  // The system's CA bundle does not know the test CA either.
  Settings::Instance().Set("ca_file", "");
  EXPECT_EQ(Get(url).State, HttpState::Error);
  std::filesystem::remove_all(other);
  EXPECT_TRUE(engine.Get<HttpClient>()->CloseIdleConnections());
}

}  // namespace
}  // namespace engine
