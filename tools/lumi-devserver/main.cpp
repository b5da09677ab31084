// lumi-devserver: the local stand-in for the backend JSON API, the content server and the log
// service, bound to 127.0.0.1. See Options.cpp (--help) for the switches.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include <httplib.h>

#include "AuthRoutes.h"
#include "CaseRoutes.h"
#include "ClickLogRoutes.h"
#include "ContentRoutes.h"
#include "ControlRoutes.h"
#include "FormRoutes.h"
#include "HomeRoutes.h"
#include "LogServiceRoutes.h"
#include "Reply.h"
#include "Schema.h"
#include "ServerLog.h"
#include "SocketOptions.h"
#include "TeacherRoutes.h"
#include "WebPageRoutes.h"

using namespace devserver;

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr size_t kMaxBody = 8 * 1024 * 1024;  // far above any record the app sends
// Each connection holds a worker while it is open, so a few clients that never finish their
// headers, or keep an idle connection, would otherwise take every worker: many workers, and
// short waits for headers and for the next request on a kept-alive connection.
constexpr size_t kWorkers = 64;
constexpr time_t kHeaderTimeoutSeconds = 2;
constexpr time_t kKeepAliveTimeoutSeconds = 2;

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "lumi-devserver: %s\n", message.c_str());
  return code;
}

std::unique_ptr<httplib::Server> MakeServer(const Options& o) {
  if (o.tlsCert.empty()) return std::make_unique<httplib::Server>();
  return std::make_unique<httplib::SSLServer>(o.tlsCert.c_str(), o.tlsKey.c_str());
}

void RegisterRoutes(Router& router, bool control) {
  if (control) RegisterControlRoutes(router);
  RegisterAuthRoutes(router);
  RegisterHomeRoutes(router);
  RegisterCaseRoutes(router);
  RegisterTeacherRoutes(router);
  RegisterFormRoutes(router);
  RegisterClickLogRoutes(router);
  RegisterLogServiceRoutes(router);
  RegisterWebPageRoutes(router);
  RegisterContentRoutes(router);  // last: it answers every other GET path
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error))
    return Fail(error + " (--help lists the switches)", 2);
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  for (const auto* dir : {&options.contentDir, &options.fallbackContentDir})
    if (!dir->empty() && !std::filesystem::is_directory(*dir))
      return Fail("not a folder: " + *dir, 2);

  // A peer that goes away must not kill the server; stop signals are taken by one thread only.
  signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  umask(0077);  // the database holds password and token hashes: owner only

  ServerContext ctx(options);
  for (const auto& spec : options.faults) {
    Fault fault;
    if (!ParseFaultSpec(spec, fault, error)) return Fail(error, 2);
    ctx.faults.Add(fault);
  }
  if (!ctx.store.Open(options.db, error)) return Fail("cannot open the database: " + error, 1);
  if (!CreateSchema(ctx.store)) return Fail("cannot create the database tables", 1);
  SeedWhenEmpty(ctx.store);

  auto server = MakeServer(options);
  if (!server->is_valid()) return Fail("cannot load the TLS certificate or key", 1);
  server->set_logger([](const httplib::Request& req, const httplib::Response& res) {
    // Method, path and status only: queries, headers and bodies may carry personal data or secrets.
    LogLine(req.method + " " + req.path + " -> " + std::to_string(res.status));
  });
  server->set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const char* msg = res.status == 404  ? "接口不存在"
                          : res.status < 500 ? "请求格式错误"
                                             : "服务器错误";
        ReplyJson(res, Json{{"code", res.status}, {"msg", msg}, {"data", nullptr}}, res.status);
        return httplib::Server::HandlerResponse::Handled;
      }));
  server->set_payload_max_length(kMaxBody);
  SetSocketOptions(*server);
  server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  server->set_read_timeout(kHeaderTimeoutSeconds, 0);
  server->set_keep_alive_timeout(kKeepAliveTimeoutSeconds);
  Router router(ctx, *server);
  RegisterRoutes(router, options.control);

  int port = options.port;
  if (port == 0)
    port = server->bind_to_any_port(kHost);
  else if (!server->bind_to_port(kHost, port))
    port = -1;
  if (port <= 0)
    return Fail("cannot listen on " + std::string(kHost) + ":" + std::to_string(options.port), 1);
  std::string scheme = options.tlsCert.empty() ? "http" : "https";
  std::string own = scheme + "://" + kHost + ":" + std::to_string(port);
  ctx.publicBase = options.publicBase.empty() ? own : options.publicBase;
  while (!ctx.publicBase.empty() && ctx.publicBase.back() == '/') ctx.publicBase.pop_back();

  std::atomic<bool> listening{true};
  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    if (!listening) return;
    LogLine(std::string("stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
    ctx.SignalStop();
    // stop() does nothing before the accept loop runs, so repeat it until the loop has ended.
    while (listening) {
      server->stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });

  std::printf("lumi-devserver listening on %s\n", own.c_str());
  std::fflush(stdout);
  LogLine("database " + options.db + ", content " +
          (options.contentDir.empty() ? std::string("(none)") : options.contentDir) +
          (options.control ? ", control endpoints on" : ""));
  bool ok = server->listen_after_bind();
  listening = false;
  pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the stopper when nobody signalled
  stopper.join();
  LogLine("stopped");
  return ok ? 0 : 1;
}
