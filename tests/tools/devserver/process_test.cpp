// The stand-in server as a process: help, bad switches, loopback-only binding, clean stops on
// signals, and restarts that keep the port and the database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/BuildPaths.h"

#include <array>

#include "ApiHelpers.h"

namespace lumi::testing {
namespace {

// Starts the server binary as a child process and judges it by its exit status, its output and the
// connections it takes. Runs that end by themselves go through RunServer, which reads all output
// and then reaps the child. Tests that need a live server use DevServer, except the SIGINT test,
// which forks and signals the child itself.
const std::string kBinaryPath = buildpaths::BinaryDir() + "/tools/lumi-devserver/lumi-devserver";
// Points into kBinaryPath, so it has to be defined after it: these globals are initialised from
// top to bottom.
const char* const kBinary = kBinaryPath.c_str();

struct RunResult {
  // Stays -1 if no pipe could be made, and is also -1 for a child ended by a signal, so it can't
  // be mistaken for a real exit status.
  int status = -1;
  std::string output;
};

// Runs the server binary with these arguments (no shell) and collects stdout and stderr.
RunResult RunServer(std::vector<std::string> args) {
  args.insert(args.begin(), kBinary);
  std::vector<char*> argv;
  // argv holds pointers into the strings of args, so args must not change from here on. execv
  // needs the null pointer at the end.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(kBinary, argv.data());
    // Reached only if execv fails. _exit leaves without running the exit handlers or flushing the
    // stdio buffers copied from the test process, and 127 differs from the 0 and 2 that the tests
    // expect.
    _exit(127);
  }
  // While the parent holds a write end, read never reports end of file and the loop below would
  // hang.
  close(pipeFds[1]);
  RunResult run;
  std::array<char, 4096> buffer;
  ssize_t n;
  // Output is drained before waitpid: a child that fills the pipe would block on writing and never
  // exit if the parent waited first.
  while ((n = read(pipeFds[0], buffer.data(), buffer.size())) > 0)
    run.output.append(buffer.data(), static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ProcessTest, HelpExplainsEverySwitchAndTheAppSettings) {
  RunResult run = RunServer({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* word : {"--port",
                           "--db",
                           "--content",
                           "--fallback-content",
                           "--tls-cert",
                           "--tls-key",
                           "--fault",
                           "--control",
                           "--public-base",
                           "--customer-link",
                           "--case-sign",
                           "--sms-code",
                           "--code-ttl",
                           "--code-interval",
                           "--token-ttl",
                           "LUMI_API_BASE",
                           "LUMI_CONTENT_BASE",
                           "LUMI_FALLBACK_CONTENT_BASE",
                           "LUMI_LOG_BASE",
                           "SIGTERM"})
    EXPECT_NE(run.output.find(word), std::string::npos) << word;
}

TEST(ProcessTest, BadSwitchesExitWithStatus2) {
  // Covers an unknown switch, a port above 65535, a missing value, a certificate without its key,
  // a missing folder, a negative time, and codes that are too short or contain a letter.
  for (auto args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                         {"--port", "70000"},
                                                         {"--port"},
                                                         {"--tls-cert", "only-the-cert.pem"},
                                                         {"--content", "/nonexistent/lumi/tree"},
                                                         {"--code-ttl", "-5"},
                                                         {"--sms-code", "12345"},
                                                         {"--sms-code", "12345a"}}) {
    RunResult run = RunServer(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_NE(run.output.find("lumi-devserver:"), std::string::npos) << run.output;
  }
}

TEST(ProcessTest, ListensOnLoopbackOnly) {
  DevServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  EXPECT_EQ(Get(server, "/__control/ping").status, 200);
  // Another loopback address reaches a socket bound to all addresses, not one bound to 127.0.0.1.
  httplib::Client other("http://127.0.0.2:" + std::to_string(server.Port()));
  other.set_connection_timeout(2);
  auto res = other.Get("/__control/ping");
  EXPECT_FALSE(res);
  // The error kind matters: it shows that the connection itself failed, not that a reply was late
  // or broken.
  EXPECT_EQ(res.error(), httplib::Error::Connection);
}

TEST(ProcessTest, StopIsCleanEvenDuringADelay) {
  DevServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  ASSERT_TRUE(server.SetFault("/app/send_code", "delay", 120000));
  std::thread waiting([&] {
    Post(server, "/app/send_code", {{"phone", "13800138000"}, {"type", "1"}});
  });
  // The hit is counted while the reply is still held back, so after this loop Stop() is sure to
  // meet a pending request.
  while (server.Hits("/app/send_code") < 1)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  server.Stop();
  // The thread uses server by reference and must be joined before either is destroyed.
  waiting.join();
  EXPECT_EQ(server.LastExitStatus(), 0) << "ended by itself on SIGTERM, not killed";
  EXPECT_NE(server.LogText().find("stopping on SIGTERM"), std::string::npos);
}

TEST(ProcessTest, StopTakesTheNetworkAwayAndRestartKeepsPortAndData) {
  DevServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  int port = server.Port();
  std::string token = LoginByCode(server, "13800138000");
  ASSERT_FALSE(token.empty());

  server.Stop();
  EXPECT_FALSE(server.Running());
  auto down = PostEmpty(server, "/app/user_home_page", token);
  EXPECT_FALSE(down.delivered);
  EXPECT_EQ(down.error, httplib::Error::Connection);

  ASSERT_TRUE(server.Restart()) << server.Error();
  EXPECT_EQ(server.Port(), port);
  EXPECT_EQ(PostEmpty(server, "/app/user_home_page", token).code, 200)
      << "the token outlives a restart";
  // Still the one user made by the login, so the record was kept and not doubled.
  EXPECT_EQ(server.Records("users").size(), 1u);
}

TEST(ProcessTest, SigintStopsCleanly) {
  // Run directly: the port line is read from the server's stdout pipe, as the fixture's doc says.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    // Port 0 lets the system pick a free port, which is why the check below stops at the colon
    // before the number. The cast is needed because execl takes its end marker as a char pointer
    // through variable arguments.
    execl(kBinary, kBinary, "--port", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this end closed, the read loop ends if the child dies before it prints a whole line.
  close(pipeFds[1]);
  std::string line;
  char c;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
  EXPECT_EQ(line.rfind("lumi-devserver listening on http://127.0.0.1:", 0), 0u) << line;
  // Sent only once the line has arrived. Earlier in the start-up, SIGINT could still have its
  // default action and kill the process, and WIFEXITED would be false.
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  // Closed only after the child has ended, so that anything it prints while stopping still has a
  // reader.
  close(pipeFds[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace lumi::testing
