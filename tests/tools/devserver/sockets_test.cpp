// The stand-in server's sockets, read from outside: every TCP socket of the running server (the
// listener and a kept-alive connection) has no-delay set, so a reply on a reused connection is
// never held back for the client's delayed acknowledgement.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/DevServer.h"

namespace lumi::testing {
namespace {

// A copy of another process's descriptor, -1 with errno set when the kernel refuses.
int CopyDescriptor(int pidfd, int fd) {
  return static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, fd, 0));
}

TEST(SocketsTest, EveryTcpSocketOfTheServerHasNoDelay) {
  DevServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  auto client = server.Client();
  client->set_keep_alive(true);
  auto first = client->Get("/__control/hits?path=/x");
  ASSERT_TRUE(first) << "the server answers";

  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, server.Pid(), 0));
  if (pidfd < 0) GTEST_SKIP() << "pidfd_open refused: " << std::strerror(errno);
  int listeners = 0, connections = 0;
  namespace fs = std::filesystem;
  for (const auto& entry :
       fs::directory_iterator("/proc/" + std::to_string(server.Pid()) + "/fd")) {
    std::error_code ec;
    std::string target = fs::read_symlink(entry.path(), ec).string();
    if (ec || target.rfind("socket:", 0) != 0) continue;
    std::string name = entry.path().filename().string();
    int theirs = -1;
    std::from_chars(name.data(), name.data() + name.size(), theirs);
    int fd = CopyDescriptor(pidfd, theirs);
    if (fd < 0 && (errno == EPERM || errno == ENOSYS)) {
      ::close(pidfd);
      GTEST_SKIP() << "pidfd_getfd refused: " << std::strerror(errno);
    }
    ASSERT_GE(fd, 0) << std::strerror(errno);
    int domain = 0, type = 0, listening = 0, noDelay = 0;
    socklen_t len = sizeof(int);
    getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &len);
    getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len);
    if ((domain == AF_INET || domain == AF_INET6) && type == SOCK_STREAM) {
      getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len);
      ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &len), 0);
      EXPECT_NE(noDelay, 0) << (listening ? "the listening socket" : "a connection");
      ++(listening ? listeners : connections);
    }
    ::close(fd);
  }
  ::close(pidfd);
  EXPECT_EQ(listeners, 1);
  EXPECT_GE(connections, 1) << "the kept-alive connection";
}

}  // namespace
}  // namespace lumi::testing
