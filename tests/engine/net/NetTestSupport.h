// Test helpers for the network code: a cpp-httplib server on a loopback port run on its own
// thread, a listener that accepts connections and never answers, and a frame loop that runs until
// a condition holds (virtual clock, 1/60 s a frame, bounded in real time).
#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace nettest {

class LocalServer {
 public:
  explicit LocalServer(
      std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : _server(std::move(server)) {
    // One request a connection: stopping then never waits for an idle keep-alive connection.
    _server->set_keep_alive_max_count(1);
  }
  ~LocalServer() { Stop(); }
  httplib::Server& Http() { return *_server; }
  bool Start() {
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) return false;
    _thread = std::thread([this] { _server->listen_after_bind(); });
    for (int i = 0; i < 200 && !_server->is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return _server->is_running();
  }
  void Stop() {
    if (_thread.joinable()) {
      _server->stop();
      _thread.join();
    }
  }
  int Port() const { return _port; }
  std::string Url(const std::string& path = "", const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(_port) + path;
  }

 private:
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int _port = 0;
};

// A TCP port that completes the handshake (the kernel's backlog) and then says nothing.
class SilentListener {
 public:
  SilentListener() {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(_fd, 16);
    socklen_t len = sizeof a;
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&a), &len);
    _port = ntohs(a.sin_port);
  }
  ~SilentListener() { ::close(_fd); }
  int Port() const { return _port; }

 private:
  int _fd = -1;
  int _port = 0;
};

// Accepts connections, reads the request and resets the connection without a reply, counting
// the requests that reached it.
class ResettingServer {
 public:
  ResettingServer() : _listener(), _thread([this] { Run(); }) {}
  ~ResettingServer() {
    _stop = true;
    ::shutdown(_listener.fd, SHUT_RDWR);
    _thread.join();
  }
  int Port() const { return _listener.Port(); }
  int Hits() const { return _hits; }

 private:
  struct Listener {
    Listener() {
      fd = ::socket(AF_INET, SOCK_STREAM, 0);
      int one = 1;
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
      ::listen(fd, 16);
      socklen_t len = sizeof a;
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
      port = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd); }
    int Port() const { return port; }
    int fd = -1, port = 0;
  };
  void Run() {
    _fd = _listener.fd;
    while (!_stop) {
      int c = ::accept(_fd, nullptr, nullptr);
      if (c < 0) break;
      char buf[4096];
      std::string got;
      // Read up to the end of the headers and whatever body came with them.
      while (got.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
      }
      if (!got.empty()) ++_hits;
      linger l{1, 0};
      ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
      ::close(c);
    }
  }
  Listener _listener;
  std::atomic<bool> _stop{false};
  std::atomic<int> _hits{0};
  int _fd = -1;
  std::thread _thread;
};

// A loopback port with nothing listening on it.
inline int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// Runs frames of 1/60 s until `done` holds or `seconds` of real time have passed.
inline bool RunUntil(engine::Engine& engine, engine::VirtualClock& clock,
                     const std::function<bool()>& done, double seconds = 20) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    clock.Advance(1.0 / 60.0);
    engine.Frame();
  }
  return true;
}

}  // namespace nettest
