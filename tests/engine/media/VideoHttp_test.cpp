// The video player on http(s): streaming from a loopback server, errors of the server, a player
// destroyed while it waits for the network, and certificate checks with the "ca_file" setting.
#include <httplib.h>

#include "tests/engine/media/VideoTestFixture.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// An http(s) server on a loopback port, stopped and joined however the test ends.
class LoopbackServer {
 public:
  explicit LoopbackServer(
      std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : _server(std::move(server)) {}
  ~LoopbackServer() {
    _server->stop();
    if (_thread.joinable()) _thread.join();
  }
  httplib::Server& Http() { return *_server; }
  void ServeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    _server->Get(path, [&bytes](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(bytes.begin(), bytes.end()), "video/mp4");
    });
  }
  // Starts serving; the address of `path` on it.
  std::string Start(const std::string& scheme, const std::string& path) {
    _port = _server->bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    return Url(scheme, path);
  }
  std::string Url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(_port) + path;
  }

 private:
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int _port = 0;
};

class VideoHttpTest : public mediatest::VideoTest {};

}  // namespace

TEST_F(VideoHttpTest, StreamsFromLoopbackHttpAndReportsServerErrors) {
  REQUIRE_MEDIA(media);
  auto video = mediatest::ReadBytes(media->Video);
  LoopbackServer server;
  server.ServeBytes("/v.mp4", video);
  player->SetSource(server.Start("http", "/v.mp4"));
  ASSERT_TRUE(WaitPrepared()) << (errors.empty() ? "timeout" : errors[0].Message);
  EXPECT_NEAR(player->Length(), 2.0, 0.05);
  EXPECT_EQ(player->FrameSize(), Vec2(160, 120));

  prepared = 0;
  const std::string missing = server.Url("http", "/missing.mp4");
  player->SetSource(missing);
  ASSERT_TRUE(WaitError());
  EXPECT_EQ(errors.at(0).Source, missing);
  EXPECT_NE(errors[0].Message.find("cannot open"), std::string::npos) << errors[0].Message;
}

TEST_F(VideoHttpTest, DestroyedWhileWaitingForTheServer) {
  REQUIRE_MEDIA(media);
  LoopbackServer server;
  server.Http().Get("/slow.mp4", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(1500ms);
    res.status = 404;
  });
  player->SetSource(server.Start("http", "/slow.mp4"));
  rig.Step();
  std::this_thread::sleep_for(50ms);  // the worker is in the request now
  Engine::Destroy(player->Owner());
  rig.Step(2);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(prepared, 0);
}

TEST_F(VideoHttpTest, HttpsChecksTheCertificate) {
  REQUIRE_MEDIA(media);
  if (!mediatest::HasProgram("openssl")) GTEST_SKIP() << "openssl is not installed";
  mediatest::TempDir dir;
  const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
  ASSERT_EQ(
      mediatest::RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                             key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                             "subjectAltName=IP:127.0.0.1,DNS:localhost"}),
      0);
  auto video = mediatest::ReadBytes(media->Video);
  LoopbackServer server(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
  ASSERT_TRUE(server.Http().is_valid());
  server.ServeBytes("/v.mp4", video);
  const std::string url = server.Start("https", "/v.mp4");

  // Signed by no one the system trusts: refused.
  Settings::Instance().Set("ca_file", "");
  player->SetSource(url);
  ASSERT_TRUE(WaitError());
  EXPECT_EQ(errors[0].Source, url);

  // Trusted through the "ca_file" setting: plays.
  errors.clear();
  Settings::Instance().Set("ca_file", cert);
  player->SetSource(url);
  EXPECT_TRUE(WaitPrepared()) << (errors.empty() ? "timeout" : errors[0].Message);
}
