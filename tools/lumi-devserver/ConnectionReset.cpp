/*
 * Finds the socket behind a request and forces a TCP reset on it. FindSocket gets the descriptor,
 * and ResetConnection then changes its close behaviour and swaps another socket into the same
 * number.
 */
#include "ConnectionReset.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>

namespace devserver {

namespace {

int PortOf(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return -1;
}

// Also filters descriptors: getsockname fails on ordinary files and getpeername on listening
// sockets. The match is on the local and remote port pair.
bool IsConnectionOf(int fd, const httplib::Request& req) {
  sockaddr_storage local{}, peer{};
  socklen_t len = sizeof local;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) return false;
  len = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) return false;
  return PortOf(local) == req.local_port && PortOf(peer) == req.remote_port;
}

int FindSocket(const httplib::Request& req) {
  if (req.ssl) return SSL_get_fd(req.ssl);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::string name = entry.path().filename().string();
    int fd = -1;
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), fd);
    // The whole name must be a number.
    if (err != std::errc() || end != name.data() + name.size()) continue;
    if (IsConnectionOf(fd, req)) return fd;
  }
  return -1;
}

}  // namespace

bool ResetConnection(const httplib::Request& req) {
  int fd = FindSocket(req);
  if (fd < 0) return false;
  // Linger on with zero seconds makes close discard unsent data and send a reset instead of the
  // normal FIN.
  linger lg{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
  int placeholder = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Without a replacement socket the connection is only shut down, leaving the descriptor open for
  // the library to close.
  if (placeholder < 0) {
    shutdown(fd, SHUT_RDWR);
    return true;
  }
  // dup2 closes the connected socket (its last descriptor), which sends the reset.
  dup2(placeholder, fd);
  // `fd` now refers to the same new socket, so closing this extra number leaves it open.
  close(placeholder);
  return true;
}

}  // namespace devserver
