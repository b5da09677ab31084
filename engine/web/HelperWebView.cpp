/*
 * Drives the page through a child process. The Do... methods turn each call into one JSON line for
 * Send; Pump collects what came back, cuts it into lines and passes them to HandleLine, which
 * raises the base class's events. A _socket of 0 or more marks an open channel: Start sets it, and
 * Ended closes it and puts back -1, after which Send drops commands and Pump reads nothing.
 */
#include "engine/web/HelperWebView.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {
// The descriptor on which the helper finds its end of the socket pair; it is told the number with
// --fd.
constexpr int CHILD_FD = 3;

// Waits for the helper off the frame loop; one that has not ended after a second is killed.
void Reap(pid_t pid) {
  // Polls 20 times, 50 ms apart, on a detached thread. Only the pid is captured, so the thread may
  // outlive the view.
  std::thread([pid] {
    for (int i = 0; i < 20; ++i) {
      int status = 0;
      pid_t r = waitpid(pid, &status, WNOHANG);
      // waitpid gives 0 while the child still runs; an error other than EINTR means there is no
      // child left to wait for.
      if (r == pid || (r < 0 && errno != EINTR)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The blocking wait after the kill collects the exit status, without which the child would
    // stay a zombie.
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}
}  // namespace

std::string HelperWebView::HelperPath() {
  std::string set = Settings::Instance().Get("webview_helper");
  if (!set.empty()) return set;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For an executable /a/build/bin/app this tries /a/build/bin/lumi-webview, then
    // /a/build/tools/lumi-webview/lumi-webview.
    for (const fs::path& p : {exe.parent_path() / "lumi-webview",
                              exe.parent_path().parent_path() / "tools/lumi-webview/lumi-webview"})
      if (fs::exists(p, ec)) return p.string();
  }
  // A bare name makes posix_spawnp search PATH.
  return "lumi-webview";
}

HelperWebView::HelperWebView() {
  // Reported at the first pump, when the owner has set its handlers.
  _startFailed = !Start();
}

HelperWebView::~HelperWebView() {
  // The quit command has to go out before the socket closes. After Ended the socket is already -1
  // and only the reaping is left.
  if (_socket >= 0) {
    Send(R"({"cmd":"quit"})");
    close(_socket);
  }
  if (_pid > 0) Reap(_pid);
}

bool HelperWebView::Start() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the copy, so only the child's end reaches the helper.
  posix_spawn_file_actions_adddup2(&actions, fds[1], CHILD_FD);
  std::string path = HelperPath();
  std::string fdArg = std::to_string(CHILD_FD);
  std::vector<char*> argv{const_cast<char*>(path.c_str()), const_cast<char*>("--fd"), fdArg.data(),
                          nullptr};
  pid_t pid = 0;
  // posix_spawnp returns its error code instead of setting errno, so rc is what strerror gets
  // below.
  int rc = posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the child's end; while it stayed open, recv would not report
  // the end of the stream when the helper exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    Log::Warning("web view helper " + path + ": " + std::strerror(rc));
    return false;
  }
  _pid = pid;
  _socket = fds[0];
  fcntl(_socket, F_SETFL, fcntl(_socket, F_GETFL) | O_NONBLOCK);
  return true;
}

void HelperWebView::Send(const std::string& line) {
  if (_socket < 0) return;
  std::string data = line + "\n";
  size_t at = 0;
  int spins = 0;
  while (at < data.size()) {
    // send may take only part of the line, so at keeps the place. MSG_NOSIGNAL turns a closed peer
    // into an error instead of a SIGPIPE that would end the app.
    ssize_t n = send(_socket, data.data() + at, data.size() - at, MSG_NOSIGNAL);
    if (n > 0) {
      at += static_cast<size_t>(n);
      continue;
    }
    // Commands are a few hundred bytes; a full buffer means a stuck helper.
    if (n < 0 && (errno == EAGAIN || errno == EINTR) && ++spins < 100) {
      // spins is not reset on progress, so one line waits at most 99 times 1 ms on the frame loop.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    return;
  }
}

void HelperWebView::DoLoad(const std::string& url) {
  Send(nlohmann::json{{"cmd", "load"}, {"url", url}}.dump());
}

void HelperWebView::DoShow(bool visible) {
  Send(nlohmann::json{{"cmd", visible ? "show" : "hide"}}.dump());
}

// The argument can be ignored because SetFrame stores the frame before it calls here, and
// SendPlacement reads it through Frame().
void HelperWebView::DoFrame(const WebViewFrame&) {
  SendPlacement();
}

void HelperWebView::SendPlacement() {
  const auto& f = Frame();
  // Remembered so that Pump can tell when the window has moved or rescaled since the last
  // placement.
  _placedX = Screen::DesktopX();
  _placedY = Screen::DesktopY();
  _placedScale = Screen::DesktopScale();
  // Maps a page coordinate to the desktop: with origin 100 and scale 1.5, 20 becomes 100 + 30 =
  // 130.
  auto at = [&](float origin, int v) {
    return static_cast<int>(std::lround(origin + v * _placedScale));
  };
  Send(nlohmann::json{
      {"cmd", "frame"},
      {"x", at(_placedX, f.X)},
      {"y", at(_placedY, f.Y)},
      {"width", std::max(1, static_cast<int>(std::lround(f.Width * _placedScale)))},
      {"height", std::max(1, static_cast<int>(std::lround(f.Height * _placedScale)))}}
           .dump());
}

void HelperWebView::DoSettings(bool zoom, bool hScroll, bool vScroll) {
  Send(nlohmann::json{
      {"cmd", "settings"}, {"zoom", zoom}, {"hscroll", hScroll}, {"vscroll", vScroll}}
           .dump());
}

void HelperWebView::DoCleanCache(bool includeStoredData) {
  Send(nlohmann::json{{"cmd", "clear"}, {"stored", includeStoredData}}.dump());
}

void HelperWebView::Pump() {
  if (_startFailed) {
    // Cleared first, so the failure is reported at one pump only.
    _startFailed = false;
    Ended("the web view helper did not start");
  }
  if (_socket < 0) return;
  // The app's window moved or rescaled: the page follows it.
  if (Screen::DesktopX() != _placedX || Screen::DesktopY() != _placedY ||
      Screen::DesktopScale() != _placedScale)
    SendPlacement();
  char buffer[4096];
  for (;;) {
    ssize_t n = recv(_socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      _in.append(buffer, static_cast<size_t>(n));
      // The loop reads until the socket is empty before any line is cut, so this bounds the
      // unprocessed bytes at 1 MiB.
      if (_in.size() > (1u << 20)) {
        Ended("the web view helper sent an oversized line");
        return;
      }
      continue;
    }
    if (n == 0) {
      Ended("the web view helper ended");
      return;
    }
    if (errno == EINTR) continue;
    break;
  }
  size_t nl;
  while (_socket >= 0 && (nl = _in.find('\n')) != std::string::npos) {
    std::string line = _in.substr(0, nl);
    // The line leaves the buffer before it is handled. A last piece without a newline stays in _in
    // until a later pump completes it.
    _in.erase(0, nl + 1);
    HandleLine(line);
  }
}

void HelperWebView::HandleLine(const std::string& line) {
  // With exceptions off, bad JSON gives a discarded value, which the is_object test rejects.
  auto j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object() || !j.contains("event") || !j["event"].is_string()) {
    Log::Warning("the web view helper sent a line that is not an event");
    return;
  }
  std::string event = j["event"];
  if (event == "finished") {
    DeliverPageFinished(j.value("status", 0), j.value("url", ""));
  } else if (event == "error") {
    DeliverLoadingError(j.value("code", -1), j.value("message", ""));
  } else if (event == "close") {
    DeliverShouldClose();
  } else if (event == "message") {
    WebMessage m;
    if (!WebMessage::FromBridgeUrl(j.value("url", ""), m)) return;
    m.Origin = j.value("origin", "");
    // A missing "main" counts as a sub-frame, although the struct's own default is true.
    m.MainFrame = j.value("main", false);
    DeliverMessage(m);
  }
}

// Only the first call has an effect. The socket is closed before the error is delivered, so
// commands sent by the handler are dropped; _pid stays set for the destructor to reap.
void HelperWebView::Ended(const std::string& why) {
  if (_ended) return;
  _ended = true;
  if (_socket >= 0) close(_socket);
  _socket = -1;
  Log::Warning(why);
  DeliverLoadingError(HELPER_ENDED, why);
}

}  // namespace engine
