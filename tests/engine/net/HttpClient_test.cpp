/*
 * Exercises the engine's HTTP client against small servers on this machine. A request is queued
 * with Send, goes out and makes progress while engine frames run, and ends in one callback that
 * carries its state, status, body and number of attempts. The tests cover how each kind of ending
 * is told apart, when a failed request is tried again, which addresses and redirects are refused,
 * and the limits on body size. The last one streams a body through a small block pool and checks
 * that the transfer waits for its reader.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/net/DownloadStream.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using nettest::LocalServer;
using nettest::RunUntil;

class HttpClientTest : public EngineFixture {
 protected:
  HttpClient& Client() { return *engine.Get<HttpClient>(); }

  // Sends and runs frames until the request has ended.
  HttpResponse Run(HttpRequest request, double seconds = 20) {
    // The response is copied in the callback, so tests can look at it once the frames have
    // stopped.
    HttpResponse out;
    bool done = false;
    Client().Send(std::move(request), [&](HttpResponse& r) {
      out = r;
      done = true;
    });
    EXPECT_TRUE(RunUntil(
        engine, *clock, [&] { return done; }, seconds))
        << "request never ended";
    return out;
  }
};

TEST_F(HttpClientTest, IsASystemOfTheEngine) {
  EXPECT_EQ(HttpClient::Instance(), &Client());
}

// A 404 is an answer like any other: the request finishes in one attempt and keeps the status and
// the body. Error states are for requests that got no full reply.
TEST_F(HttpClientTest, GetsStatusAndBodyOfAnyReply) {
  LocalServer server;
  std::string seenHeader;
  server.Http().Get("/hello", [&](const httplib::Request& req, httplib::Response& res) {
    seenHeader = req.get_header_value("X-Test");
    res.set_content("hi there", "text/plain");
  });
  server.Http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("nope", "text/plain");
  });
  ASSERT_TRUE(server.Start());
  struct Case {
    std::string path;
    long status;
    std::string body;
  } cases[] = {{"/hello", 200, "hi there"}, {"/missing", 404, "nope"}};
  for (const Case& c : cases) {
    HttpRequest r;
    r.Url = server.Url(c.path);
    r.Headers.push_back({"X-Test", "yes"});
    HttpResponse resp = Run(r);
    EXPECT_EQ(resp.State, HttpState::Finished) << c.path << ": " << resp.Error;
    EXPECT_EQ(resp.Status, c.status) << c.path;
    EXPECT_EQ(resp.Text(), c.body) << c.path;
    EXPECT_EQ(resp.Attempts, 1);
  }
  EXPECT_EQ(seenHeader, "yes");
}

TEST_F(HttpClientTest, PostBodyIsProducedWhenTheRequestGoesOut) {
  LocalServer server;
  std::string received, contentType;
  server.Http().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
    received = req.body;
    contentType = req.get_header_value("Content-Type");
    res.set_content("{}", "application/json");
  });
  ASSERT_TRUE(server.Start());
  std::string value = "at call time";
  HttpRequest r;
  r.Method = HttpMethod::Post;
  r.Url = server.Url("/echo");
  r.Headers.push_back({"Content-Type", "application/json"});
  // The body is a function holding a reference to value, so value has to outlive the sending. Send
  // just queues the request; the function runs when a frame sends it and therefore sees the later
  // text.
  r.Body = [&value] { return "{\"v\":\"" + value + "\"}"; };
  bool done = false;
  Client().Send(r, [&](HttpResponse&) { done = true; });
  value = "at send time";  // changed after the call, before the next frame sends it
  ASSERT_TRUE(RunUntil(engine, *clock, [&] { return done; }));
  EXPECT_EQ(received, "{\"v\":\"at send time\"}");
  EXPECT_EQ(contentType, "application/json");
}

// One listener that accepts and stays silent serves both cases. With https the silence falls into
// the TLS handshake, which still belongs to connecting; with http it falls after the request.
TEST_F(HttpClientTest, ConnectAndRequestTimeoutsAreToldApart) {
  nettest::SilentListener silent;
  struct Case {
    const char* scheme;
    HttpState expected;
  } cases[] = {
      // TLS never completes its handshake: the connection itself timed out.
      {"https", HttpState::ConnectTimedOut},
      // The connection is up and the request went out, but no reply comes.
      {"http", HttpState::RequestTimedOut},
  };
  for (const Case& c : cases) {
    HttpRequest r;
    r.Url = std::string(c.scheme) + "://127.0.0.1:" + std::to_string(silent.Port()) + "/x";
    r.ConnectTimeout = 0.4;
    r.Timeout = 0.4;
    // Real time is measured here, not the engine's clock. Both limits are 0.4 s, and the bound of
    // 5 s leaves room for a slow machine.
    auto start = std::chrono::steady_clock::now();
    HttpResponse resp = Run(r);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(resp.State, c.expected)
        << c.scheme << ": " << HttpStateName(resp.State) << " " << resp.Error;
    EXPECT_LT(took, 5.0) << c.scheme;
  }
}

// A POST may be repeated if it surely did not reach the server, as with a refused connection. Once
// it went out it could have taken effect, so a reset or a timeout ends it after one attempt. A GET
// is repeated in both situations.
TEST_F(HttpClientTest, OnlyFailuresBeforeSendingRetryAPost) {
  nettest::ResettingServer resetting;
  LocalServer slow;
  // Atomic because the handler counts on a server thread while the test reads on its own.
  std::atomic<int> slowHits{0};
  slow.Http().Post("/slow", [&](const httplib::Request&, httplib::Response& res) {
    ++slowHits;
    // Longer than the 0.3 s timeout of the last row, so the request arrives and is counted but its
    // reply comes too late.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    res.set_content("late", "text/plain");
  });
  ASSERT_TRUE(slow.Start());
  int closed = nettest::ClosedPort();
  auto at = [](int port, const char* path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  };
  struct Case {
    const char* name;
    HttpMethod method;
    std::string url;
    double timeout;
    int attempts;
    // Null means that the resetting server's counter is used. For the refused rows that counter
    // must not move, hence their 0.
    std::function<int()> hits;  // requests that reached a server
    int expectedHits;
  } cases[] = {
      {"GET, connection refused", HttpMethod::Get, at(closed, "/a"), 5, 3, nullptr, 0},
      {"POST, connection refused", HttpMethod::Post, at(closed, "/a"), 5, 3, nullptr, 0},
      {"GET, reset after the request", HttpMethod::Get, at(resetting.Port(), "/a"), 5, 3, nullptr,
       3},
      {"POST, reset after the request", HttpMethod::Post, at(resetting.Port(), "/b"), 5, 1, nullptr,
       1},
      {"POST, no reply in time", HttpMethod::Post, slow.Url("/slow"), 0.3, 1,
       [&] { return slowHits.load(); }, 1},
  };
  int resetHitsBefore = 0;
  for (Case& c : cases) {
    // The server counts across all rows, so each row is judged by the difference from here.
    resetHitsBefore = resetting.Hits();
    HttpRequest r;
    r.Method = c.method;
    r.Url = c.url;
    r.Timeout = c.timeout;
    // Two retries on top of the first try make the 3 attempts expected in the table.
    r.Retries = 2;
    r.Body = [] { return std::string("{\"lead\":1}"); };
    HttpResponse resp = Run(r);
    EXPECT_NE(resp.State, HttpState::Finished) << c.name;
    EXPECT_EQ(resp.Attempts, c.attempts) << c.name << ": " << resp.Error;
    int hits = c.hits ? c.hits() : resetting.Hits() - resetHitsBefore;
    EXPECT_EQ(hits, c.expectedHits) << c.name;
  }
}

// Two servers stand for two origins. The token has to survive a redirect within the first server
// and be dropped on the way to the second, while the redirect itself is followed in both cases.
TEST_F(HttpClientTest, RedirectsNeverCarryACredentialToAnotherOrigin) {
  LocalServer a, b;
  std::vector<std::string> seen;  // "server:path:token"
  auto landing = [&seen](const char* who) {
    // Each entry is the server's letter, a colon and the token it received; a request without the
    // header leaves nothing after the colon.
    return [&seen, who](const httplib::Request& req, httplib::Response& res) {
      seen.push_back(std::string(who) + ":" + req.get_header_value("X-Token"));
      res.set_content("landed", "text/plain");
    };
  };
  a.Http().Get("/landing", landing("a"));
  b.Http().Get("/landing", landing("b"));
  a.Http().Get("/same", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(a.Url("/landing"));
  });
  a.Http().Get("/cross", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(b.Url("/landing"));
  });
  a.Http().Get("/plain", [&](const httplib::Request&, httplib::Response& res) {
    // Plain http to a host that is not this machine, which the client must refuse as a redirect
    // target too.
    res.set_redirect("http://example.invalid/landing");
  });
  ASSERT_TRUE(a.Start());
  ASSERT_TRUE(b.Start());
  for (const char* path : {"/same", "/cross"}) {
    HttpRequest r;
    r.Url = a.Url(path);
    // The third field marks the header as a credential, which is what ties it to the origin it was
    // meant for.
    r.Headers.push_back({"X-Token", "secret-value", true});
    HttpResponse resp = Run(r);
    EXPECT_EQ(resp.State, HttpState::Finished) << path << resp.Error;
    EXPECT_EQ(resp.Text(), "landed");
  }
  // The first entry comes from /same and still has the token; the second comes from /cross and has
  // lost it.
  EXPECT_EQ(seen, (std::vector<std::string>{"a:secret-value", "b:"}));

  HttpRequest r;
  r.Url = a.Url("/plain");
  HttpResponse resp = Run(r);
  EXPECT_EQ(resp.State, HttpState::Error);
  EXPECT_NE(resp.Error.find("redirect refused"), std::string::npos) << resp.Error;
}

TEST_F(HttpClientTest, AddressesOutsideThePolicyAreRefusedUnsent) {
  for (const char* url : {"http://example.invalid/x", "ftp://127.0.0.1/x", "file:///etc/hostname",
                          "gopher://127.0.0.1/"}) {
    HttpRequest r;
    r.Url = url;
    HttpResponse resp = Run(r);
    EXPECT_EQ(resp.State, HttpState::Error) << url;
    // Status 0 means that no reply was received at all.
    EXPECT_EQ(resp.Status, 0) << url;
  }
}

// The cap is inclusive: 4096 bytes fail against 1000, yet pass when the cap is exactly 4096. On
// failure the kept part must not exceed the cap either.
TEST_F(HttpClientTest, ABodyOverTheCapFailsTheRequest) {
  LocalServer server;
  server.Http().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(4096, 'x'), "application/octet-stream");
  });
  ASSERT_TRUE(server.Start());
  HttpRequest r;
  r.Url = server.Url("/big");
  r.MaxBodyBytes = 1000;
  HttpResponse resp = Run(r);
  EXPECT_EQ(resp.State, HttpState::Error);
  EXPECT_LE(resp.Body.size(), 1000u);
  r.MaxBodyBytes = 4096;
  EXPECT_EQ(Run(r).Body.size(), 4096u);
}

TEST_F(HttpClientTest, FileAddressesAreReadOnlyWhereAllowed) {
  auto dir =
      std::filesystem::temp_directory_path() / ("lumi-net-file-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "clip.gif").string();
  // The length of 9 is given because the data contains a zero byte; without it the string would
  // end after the six letters of the header.
  std::ofstream(path, std::ios::binary) << std::string("GIF89a\0\1\2", 9);
  HttpRequest r;
  r.Url = "file://" + path;
  EXPECT_EQ(Run(r).State, HttpState::Error);  // not allowed by default
  r.AllowFileUrl = true;
  HttpResponse ok = Run(r);
  EXPECT_EQ(ok.State, HttpState::Finished);
  EXPECT_EQ(ok.Body, std::string("GIF89a\0\1\2", 9));
  // Access is still allowed here, so this error comes from the file not being there.
  r.Url = "file://" + path + ".missing";
  EXPECT_EQ(Run(r).State, HttpState::Error);
  std::filesystem::remove_all(dir);
}

TEST_F(HttpClientTest, AbortEndsARequestAsAborted) {
  nettest::SilentListener silent;
  HttpRequest r;
  r.Url = "http://127.0.0.1:" + std::to_string(silent.Port()) + "/x";
  HttpResponse out;
  bool done = false;
  // Send returns the id that Abort needs.
  auto id = Client().Send(r, [&](HttpResponse& resp) {
    out = resp;
    done = true;
  });
  // Two frames let the request go out first, so a running transfer is aborted and not just a
  // queued one.
  Step();
  Step();
  Client().Abort(id);
  // The abort is reported through the usual callback, and afterwards the client must no longer
  // count the request as active.
  ASSERT_TRUE(RunUntil(
      engine, *clock, [&] { return done; }, 5));
  EXPECT_EQ(out.State, HttpState::Aborted);
  EXPECT_EQ(Client().ActiveCount(), 0u);
}

TEST_F(HttpClientTest, AStreamedBodyWaitsForFreeBlocks) {
  LocalServer server;
  // 1 MiB is 16 blocks of 64 KiB, eight times what the pool holds, so the transfer cannot end
  // unless blocks come back.
  const size_t total = 1024 * 1024;
  server.Http().Get("/file", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(total, "application/octet-stream",
                             [](size_t offset, size_t length, httplib::DataSink& sink) {
                               std::string chunk(std::min<size_t>(length, 32768), 'a');
                               for (size_t i = 0; i < chunk.size(); ++i)
                                 chunk[i] = static_cast<char>('a' + (offset + i) % 26);
                               sink.write(chunk.data(), chunk.size());
                               return true;
                             });
  });
  ASSERT_TRUE(server.Start());
  // Two blocks of 64 KiB allow at most 131072 bytes to be held at one time.
  auto pool = std::make_shared<BlockPool>(64 * 1024, 2);
  auto stream = std::make_shared<DownloadStream>(pool);
  HttpRequest r;
  r.Url = server.Url("/file");
  r.Stream = stream;
  bool done = false, started = false;
  HttpResponse out;
  Client().Send(
      r,
      [&](HttpResponse& resp) {
        out = resp;
        done = true;
      },
      [&](const HttpResponse& head) { started = head.Status == 200; });
  // Nobody takes blocks: the transfer holds at what the pool can take.
  RunUntil(
      engine, *clock, [&] { return false; }, 0.5);
  EXPECT_TRUE(started);
  EXPECT_FALSE(done);
  EXPECT_LE(stream->BytesReceived(), 2u * 64 * 1024);
  EXPECT_EQ(pool->InUse(), 2u);
  // Taking one block a frame lets it run to the end, and the bytes arrive in order.
  std::string received;
  // Both conditions are needed: the request may be done while its last blocks still wait in the
  // stream to be taken.
  ASSERT_TRUE(RunUntil(engine, *clock, [&] {
    if (auto b = stream->Take()) {
      received.append(reinterpret_cast<char*>(b->Data.get()), b->Size);
      // Returning the block is what frees the pool for more data; kept blocks would stall the
      // transfer again.
      stream->Return(std::move(b));
    }
    return done && stream->IsComplete();
  }));
  EXPECT_EQ(out.State, HttpState::Finished);
  ASSERT_EQ(received.size(), total);
  // A sample every 4099 bytes is enough. A 64 KiB block is not a multiple of the 26 letters
  // (remainder 16), so a swapped or missing block shifts the letters that follow.
  for (size_t i = 0; i < total; i += 4099)
    ASSERT_EQ(received[i], static_cast<char>('a' + i % 26)) << i;
  EXPECT_EQ(pool->InUse(), 0u);
}

}  // namespace
}  // namespace engine
