// The window's web view for real: the helper program (GTK + the web engine) on a virtual X display
// opens the stand-in server's test page, the page presses its "000" button itself, and the app
// goes back to the back scene; a missing page comes back as a loading error. Needs Xvfb and the
// built helper; skipped (with the reason) on a machine without them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/pages/PageNavigation.h"
#include "app/pages/Webvora/WebViewPage.h"
#include "engine/platform/Settings.h"
#include "engine/web/HelperWebView.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/PageFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A virtual X display of its own for the test: started with -displayfd, so the server picks a
// free display and says which.
class VirtualDisplay {
 public:
  bool Start(std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) return (error = "pipe failed"), false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb", "-displayfd",   "3",    "-nolisten", "tcp", "-screen",
                          "0",    "1280x1024x24", nullptr};
    int rc = posix_spawnp(&_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      _pid = -1;
      return (error = "Xvfb is not installed"), false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) return (error = "Xvfb gave no display"), false;
    _display = ":" + number;
    return true;
  }
  ~VirtualDisplay() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
  }
  const std::string& Name() const { return _display; }

 private:
  pid_t _pid = -1;
  std::string _display;
};

// Real pointer and key input on the virtual display, through the X test extension (loaded at
// run time, so the test program links nothing of X).
class XInput {
 public:
  explicit XInput(const std::string& display) {
    _x11 = dlopen("libX11.so.6", RTLD_NOW);
    _xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!_x11 || !_xtst) return;
    _open = reinterpret_cast<void* (*)(const char*)>(dlsym(_x11, "XOpenDisplay"));
    _close = reinterpret_cast<int (*)(void*)>(dlsym(_x11, "XCloseDisplay"));
    _flush = reinterpret_cast<int (*)(void*)>(dlsym(_x11, "XFlush"));
    _keycode =
        reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(_x11, "XKeysymToKeycode"));
    _motion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
        dlsym(_xtst, "XTestFakeMotionEvent"));
    _button = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
        dlsym(_xtst, "XTestFakeButtonEvent"));
    _key = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
        dlsym(_xtst, "XTestFakeKeyEvent"));
    if (_open && _close && _flush && _keycode && _motion && _button && _key)
      _display = _open(display.c_str());
  }
  ~XInput() {
    if (_display) _close(_display);
    if (_xtst) dlclose(_xtst);
    if (_x11) dlclose(_x11);
  }
  bool Ready() const { return _display != nullptr; }
  void Click(int x, int y) {
    _motion(_display, 0, x, y, 0);
    _button(_display, 1, 1, 0);
    _button(_display, 1, 0, 0);
    _flush(_display);
  }
  void Escape() {
    unsigned code = _keycode(_display, 0xff1b);
    _key(_display, code, 1, 0);
    _key(_display, code, 0, 0);
    _flush(_display);
  }

 private:
  void* _x11 = nullptr;
  void* _xtst = nullptr;
  void* _display = nullptr;
  void* (*_open)(const char*) = nullptr;
  int (*_close)(void*) = nullptr;
  int (*_flush)(void*) = nullptr;
  unsigned char (*_keycode)(void*, unsigned long) = nullptr;
  int (*_motion)(void*, int, int, int, unsigned long) = nullptr;
  int (*_button)(void*, unsigned, int, unsigned long) = nullptr;
  int (*_key)(void*, unsigned, int, unsigned long) = nullptr;
};

class WebViewHelperTest : public pagetest::PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    std::string helper = buildpaths::BinaryDir() + "/tools/lumi-webview/lumi-webview";
    if (!fs::exists(helper)) GTEST_SKIP() << "the helper was not built (no WebKitGTK 4.1)";
    std::string error;
    if (!display.Start(error)) GTEST_SKIP() << error;
    const char* old = std::getenv("DISPLAY");
    oldDisplay = old ? old : "";
    setenv("DISPLAY", display.Name().c_str(), 1);
    engine::Settings::Instance().Set("web_view", "helper");
    engine::Settings::Instance().Set("webview_helper", helper);
  }
  void TearDown() override {
    engine::Settings::Instance().Set("web_view", "");
    engine::Settings::Instance().Set("webview_helper", "");
    if (oldDisplay.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", oldDisplay.c_str(), 1);
    PageFixture::TearDown();
  }
  void OpenPage(const std::string& path) {
    if (!_started) {
      SaveLogin("13755553001");
      StartApp("HomePage");
      _started = true;
    }
    GameStatic::WebViewUrl = server->BaseUrl() + path;
    GameStatic::IsPortrait = true;
    LocalPrefs::SetString("BackScene", "HomePage");
    PageNavigation::SwitchTo("Webvora");
    ASSERT_TRUE(RunUntil([&] { return OnScene("Webvora"); })) << "Webvora never opened";
  }
  engine::WebView* View() {
    auto* g = engine.Find("Canvas/WebViewPage");
    auto* page = g ? g->GetComponent<WebViewPage>() : nullptr;
    return page ? page->View() : nullptr;
  }

  VirtualDisplay display;
  std::string oldDisplay;
  bool _started = false;
};

TEST_F(WebViewHelperTest, ThePagesOwnButtonSendsCloseAndTheAppGoesBack) {
  OpenPage("/web/bridge-test.html?press=000");
  ASSERT_TRUE(RunUntil([&] { return View() != nullptr; }));
  EXPECT_NE(dynamic_cast<engine::HelperWebView*>(View()), nullptr) << "not the helper";
  // The helper reports the finished page (zoom goes off), then the page presses its button.
  bool finished = RunUntil([&] { return !View() || !View()->ZoomEnabled(); }, 60);
  EXPECT_TRUE(finished) << "the page never finished loading";
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }, 60))
      << "the page's 000 did not lead back";
  EXPECT_FALSE(LogHas("加载网址报错"));
  EXPECT_FALSE(GameStatic::IsSetActiveRequest);
  EXPECT_TRUE(engine::WebView::Alive().empty());
}

TEST_F(WebViewHelperTest, AClickOnThePagesCloseButtonAndTheEscapeKeyLeadBack) {
  XInput input(display.Name());
  if (!input.Ready()) GTEST_SKIP() << "no X test extension libraries";
  struct Case {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      // The page's first button, "关闭网页 (000)", lies 76 to 138 pixels from its top.
      {"a click on 000", [&] { input.Click(300, 107); }},
      {"Escape (the view's own close)", [&] { input.Escape(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPage("/web/bridge-test.html");
    ASSERT_TRUE(RunUntil([&] { return View() && !View()->ZoomEnabled(); }, 60))
        << "the page never finished loading";
    // The window is mapped and the page laid out before the input comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    input.Click(5, 300);  // the window takes the keyboard: nothing of the page is there
    c.act();
    ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }, 30)) << "did not lead back";
    EXPECT_FALSE(GameStatic::IsSetActiveRequest);
    EXPECT_TRUE(GameStatic::IsLogin);
  }
}

TEST_F(WebViewHelperTest, ABridgeLinkOnThePageLeadsBackToo) {
  OpenPage("/web/bridge-test.html?press=link-000");
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }, 60))
      << "the link's 000 did not lead back";
  EXPECT_FALSE(LogHas("加载网址报错"));
}

TEST_F(WebViewHelperTest, AFrameOfAnotherOriginCannotLogOut) {
  // The frame presses "401" as soon as it loads; the page itself sends "000" 2 s later.
  OpenPage("/web/frame-test.html");
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }, 60)) << "the page's own 000 never came";
  EXPECT_TRUE(GameStatic::IsLogin) << "the frame's 401 logged the user out";
  EXPECT_TRUE(LogHas("网页消息被忽略")) << "the frame's message never reached the bridge";
}

TEST_F(WebViewHelperTest, AMissingPageIsALoadingErrorAndLeaves) {
  OpenPage("/web/no-such-page.html");
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }, 60));
  EXPECT_TRUE(LogHas("加载网址报错：404\nHTTP 404"));
  EXPECT_FALSE(GameStatic::IsSetActiveRequest);
}

}  // namespace
