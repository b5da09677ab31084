// Network benchmarks against the stand-in server (lumi-devserver, started here on a free loopback
// port): 1,000 backend calls through HttpWeb::PostJson against the same calls made with the curl
// command line, and a 200 MB streamed cache download against `curl -o`. Each benchmark measures
// both in the same run and reports the ratio (ours / curl's; below 1 means faster).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "bench/support/BenchProcess.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Settings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = bench::Clock;

using bench::FreePort;
using bench::Listening;
using bench::Run;
using bench::Seconds;

struct Stand {
  Stand() {
    folder = fs::temp_directory_path() / ("lumi-net-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder / "content");
    {
      // 200 chunks of 1 MiB make 209,715,200 bytes, the size the download benchmark checks. The
      // enclosing block closes the file before the server starts.
      std::ofstream out(folder / "content" / "big.bin", std::ios::binary);
      std::vector<char> chunk(1 << 20);
      for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 31 % 251);
      for (int i = 0; i < 200; ++i)
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    // Token() posts to a path under /__control, so the --control switch belongs to this setup.
    server = std::make_unique<bench::DevServerProcess>(
        std::vector<std::string>{"--db", (folder / "db.sqlite").string(), "--control", "--content",
                                 (folder / "content").string()},
        (folder / "server.log").string());
    base = server->Base;
  }
  ~Stand() {
    // Stop the server before deleting the folder that holds its database, log and content.
    server.reset();
    fs::remove_all(folder);
  }
  fs::path folder;
  std::unique_ptr<bench::DevServerProcess> server;
  std::string base;
};

Stand& Server() {
  static Stand stand;
  return stand;
}

struct App {
  App() : engine(std::make_unique<engine::VirtualClock>()) {
    engine::Log::SetEcho(false);
    auto& s = engine::Settings::Instance();
    // Server() starts the server on its first use, here at the latest. The address must be set
    // before ApplySettings is called.
    s.Set("api_base", Server().base);
    HttpsConfig::ApplySettings();
    // The app's data goes below the server's folder, so the same cleanup removes it at exit.
    PathStatic::PersistentDataPath::Init((Server().folder / "data").string());
  }
  // Frames run without a pause, so no sleep adds to the measured times. There is no time limit:
  // `done` has to become true through something a frame does.
  void RunUntil(const std::function<bool()>& done) {
    auto* clock = static_cast<engine::VirtualClock*>(&engine.GetClock());
    while (!done()) {
      clock->Advance(1.0 / 60);
      engine.Frame();
    }
  }
  // The member has the namespace's name, yet engine::X still resolves, since lookup before ::
  // ignores variables.
  engine::Engine engine;
};

struct HomeProbe {
  std::string phone;
  int page = 1;
  LUMI_JSON_RECORD(HomeProbe, phone, page)
};

// Asks the server for a test user's token. The callback writes to locals by reference, so the
// function must not return before `done` is set.
std::string Token(App& app) {
  std::string token;
  engine::HttpRequest r;
  r.Method = engine::HttpMethod::Post;
  r.Url = Server().base + "/__control/user";
  r.Body = [] { return std::string(R"({"phone":"13900001111"})"); };
  bool done = false;
  engine::HttpClient::Instance()->Send(r, [&](engine::HttpResponse& resp) {
    // Parsing with exceptions off turns a malformed body into a value that is no object. That
    // case, and a missing or non-string token, leave the returned token empty.
    auto j = nlohmann::json::parse(resp.Body, nullptr, false);
    if (j.is_object() && j["token"].is_string()) token = j["token"];
    done = true;
  });
  app.RunUntil([&] { return done; });
  return token;
}

void BM_PostJsonVersusCurlCommandLine(benchmark::State& state) {
  const int calls = 1000;
  App app;
  std::string token = Token(app);
  GameStatic::IsLogin = true;
  GameStatic::User_token = token;
  std::string url = HttpsConfig::FormalUrl + HttpsConfig::UserHomePage;
  std::string body = HttpRecord::Write(HomeProbe{"13900001111", 1});
  for (auto _ : state) {
    int ok = 0;
    auto start = Clock::now();
    // Calls run strictly one after another, each finished before the next begins, as in both curl
    // variants.
    for (int i = 0; i < calls; ++i) {
      bool ended = false;
      auto c = HttpFromConfig::Make(
          "首页", HttpsConfig::UserHomePage, JsonUploadStream::Of(HomeProbe{"13900001111", 1}),
          [&](HttpFromConfig&) { ++ok; }, nullptr);
      // Finally ends the wait, whereas `ok` counts successes only. Both lambdas hold references to
      // locals, so this pass must not end before Finally has run.
      c->Finally = [&](HttpFromConfig&) { ended = true; };
      HttpWeb::PostJson(c);
      app.RunUntil([&] { return ended; });
    }
    double ours = Seconds(start);
    // Here every call pays for a new process and a new connection, which is why this time feeds
    // only the secondary ratio.
    start = Clock::now();
    int curlOk = 0;
    for (int i = 0; i < calls; ++i)
      curlOk +=
          Run({"curl", "-s", "-f", "-o", "/dev/null", "-X", "POST", "-H",
               "Content-Type: application/json; charset=utf-8", "-H",
               std::string(HttpWeb::TokenHeader) + ": " + token, "--data-binary", body, url}) == 0;
    double curl = Seconds(start);
    // The same calls from one curl process (a config file, connection reuse allowed).
    std::string config = (Server().folder / "calls.curlrc").string();
    {
      std::ofstream out(config);
      // "next" starts a new request with fresh per-request options, so each block repeats its
      // method, headers, data and output. It stands between blocks and not after the last: 1,000
      // calls need 999.
      for (int i = 0; i < calls; ++i)
        out << "url = \"" << url
            << "\"\nrequest = \"POST\"\nheader = \"Content-Type: application/json; "
               "charset=utf-8\"\n"
            << "header = \"" << HttpWeb::TokenHeader << ": " << token << "\"\ndata-binary = \"@"
            << (Server().folder / "body.json").string() << "\"\noutput = \"/dev/null\"\n"
            << (i + 1 < calls ? "next\n" : "");
      // The body is read from a file through "@", which avoids escaping the JSON's quotes in the
      // config. It must be written before curl starts below.
      std::ofstream(Server().folder / "body.json") << body;
    }
    start = Clock::now();
    int oneProcess = Run({"curl", "-s", "-f", "-K", config});
    double curlOne = Seconds(start);
    state.SetIterationTime(ours);
    state.counters["postjson_s"] = ours;
    state.counters["curl_cli_s"] = curl;
    // The fair peer is curl in one process reusing its connection, as the app does.
    state.counters["ratio"] = ours / curlOne;
    state.counters["curl_one_process_s"] = curlOne;
    state.counters["ratio_to_1000_processes"] = ours / curl;
    state.counters["curl_one_process_ok"] = oneProcess == 0;
    state.counters["ok"] = ok;
    state.counters["curl_ok"] = curlOk;
  }
}
// One iteration is enough work: 3,000 requests in all, with 1,001 curl processes.
BENCHMARK(BM_PostJsonVersusCurlCommandLine)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Download200MBVersusCurlO(benchmark::State& state) {
  App app;
  std::string url = Server().base + "/big.bin";
  // Read this path only after App is constructed, because its constructor calls
  // PersistentDataPath::Init.
  std::string ours = PathStatic::PersistentDataPath::VIDEOFILE + "/big.bin";
  std::string theirs = (Server().folder / "curl-big.bin").string();
  for (auto _ : state) {
    bool saved = false, ended = false;
    auto start = Clock::now();
    auto c = HttpFromConfig::Make("大文件", AbsentString(url), ours);
    // `saved` records success separately from the end of the transfer, so a failed download shows
    // as 0 in the counter.
    c->Success = [&](HttpFromConfig&) { saved = true; };
    c->Finally = [&](HttpFromConfig&) { ended = true; };
    HttpWeb::DownFileDate(c);
    app.RunUntil([&] { return ended; });
    double mine = Seconds(start);
    start = Clock::now();
    int rc = Run({"curl", "-s", "-f", "-o", theirs, url});
    double curl = Seconds(start);
    state.SetIterationTime(mine);
    state.counters["downfiledate_s"] = mine;
    state.counters["curl_o_s"] = curl;
    state.counters["ratio"] = mine / curl;
    // The && matters: file_size throws for a missing file, so it is reached only after a reported
    // success. The curl check below works the same way.
    state.counters["saved"] = saved && fs::file_size(ours) == 200u * 1024 * 1024;
    state.counters["curl_ok"] = rc == 0 && fs::file_size(theirs) == 200u * 1024 * 1024;
    // Both copies are removed so that the next of the three passes starts without an existing
    // file.
    fs::remove(ours);
    fs::remove(theirs);
  }
}
BENCHMARK(BM_Download200MBVersusCurlO)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
