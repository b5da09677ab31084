// Slow and idle clients of the stand-in server: connections that never finish their headers, or
// stay open after a reply, hold nobody else up.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "ApiHelpers.h"

namespace lumi::testing {
namespace {

// A loopback connection that sends `bytes` and then stays open without a word more.
int OpenIdle(int port, const std::string& bytes) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(SlowClientsTest, IdleHalfOpenConnectionsDoNotHoldUpANormalRequest) {
  DevServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"headers never finished", "GET /app/user_home_page HTTP/1.1\r\nHost: 127.0.0.1\r\n"},
      {"a reply, then kept alive and idle", "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> idle;
    for (int i = 0; i < 32; ++i) {
      int fd = OpenIdle(server.Port(), c.bytes);
      ASSERT_GE(fd, 0);
      idle.push_back(fd);
    }
    // The server has taken them all in before the normal client comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto client = server.Client();
    client->set_connection_timeout(1, 0);
    client->set_read_timeout(1, 0);
    client->set_write_timeout(1, 0);
    auto res = client->Get("/nothing");
    ASSERT_TRUE(res) << "no answer within a second: " << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 404);
    for (int fd : idle) close(fd);
  }
}

}  // namespace
}  // namespace lumi::testing
