// Helpers the benchmarks share for timing and for the processes they compare against: a free
// loopback port, whether something listens on it, and running a command from an argument list
// (never through a shell).
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

inline int FreePort() {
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

inline bool Listening(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// Runs the command and returns its exit code (-1 when it could not start or did not exit).
inline int Run(std::vector<std::string> args, bool quietErrors = false) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quietErrors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A running stand-in server on a free loopback port, its output in `log`; stopped when it goes.
struct DevServerProcess {
  pid_t Pid = -1;
  int Port = 0;
  std::string Base;  // "http://127.0.0.1:PORT"

  DevServerProcess(std::vector<std::string> extraArgs, const std::string& log) {
    Port = FreePort();
    // Benchmarks live in <build>/bench; the server in <build>/tools/lumi-devserver.
    std::string binary =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
         "tools/lumi-devserver/lumi-devserver")
            .string();
    std::vector<std::string> args = {binary, "--port", std::to_string(Port)};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 500 && !Listening(Port); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Base = "http://127.0.0.1:" + std::to_string(Port);
  }
  ~DevServerProcess() {
    if (Pid > 0) {
      ::kill(Pid, SIGTERM);
      waitpid(Pid, nullptr, 0);
    }
  }
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;
};

}  // namespace bench
