// The in-app web page in the real app against the stand-in server, with the headless web view
// (which fetches the page over HTTP): while the page is open the back key does not reach the
// popup stack; it comes back after "000", "401", a loading error, the page's own close and a
// scene change by another road; messages from elsewhere than the page's main frame do nothing.
#include <gtest/gtest.h>

#include <functional>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/pages/PageNavigation.h"
#include "app/pages/Webvora/WebBridge.h"
#include "app/pages/Webvora/WebViewPage.h"
#include "engine/platform/Screen.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/web/HeadlessWebView.h"
#include "tests/support/PageFixture.h"

namespace {

// Each test walks one app through the same road: OpenPage sets the address, orientation and return
// scene, then switches scenes; Loaded waits for the view; after that Send, a script command or a
// direct call on the view stands in for what the page would do. The outcome is read from the
// current scene, the GameStatic flags, the log and the quit panel. View looks the page up anew at
// each call, because the view goes away with its scene and a kept pointer holds good just until
// then.
class WebvoraTest : public pagetest::PageFixture {
 protected:
  static constexpr const char* PAGE = "Canvas/WebViewPage";

  std::string PageUrl(const std::string& path = "/web/bridge-test.html") {
    return server->BaseUrl() + path;
  }
  // Logged in on the home page, then the web page opens at `url` and returns to "HomePage".
  void OpenPage(const std::string& url, bool portrait = true) {
    // Login and start happen once per test, so a test may open the page several times in a loop. A
    // later call therefore does not log the user in again.
    if (!_started) {
      SaveLogin(phone);
      StartApp("HomePage");
      _started = true;
    }
    // These values are set before the switch, so the new scene finds them in place when it comes
    // up.
    GameStatic::WebViewUrl = url;
    GameStatic::IsPortrait = portrait;
    LocalPrefs::SetString("BackScene", "HomePage");
    PageNavigation::SwitchTo("Webvora");
    ASSERT_TRUE(RunUntil([&] { return OnScene("Webvora"); })) << "Webvora never opened";
  }
  // Null has two meanings here: the page object is not in the scene, or it is there but has made
  // no view yet, as during the landscape wait or with an empty address.
  engine::WebView* View() {
    auto* page = engine.Find(PAGE) ? engine.Find(PAGE)->GetComponent<WebViewPage>() : nullptr;
    return page ? page->View() : nullptr;
  }
  // Runs until the page has finished loading (zoom is turned off then).
  bool Loaded() {
    return RunUntil([&] { return View() && !View()->ZoomEnabled(); });
  }
  // Hands the message straight to the view, without any script running in the page, then runs one
  // frame. An empty `origin` means the test page's own origin, so this helper cannot send a
  // message whose origin is really empty.
  void Send(const std::string& key, std::string origin = "", bool mainFrame = true) {
    engine::WebMessage m;
    m.Path = "action";
    m.Args["key"] = key;
    m.Origin = origin.empty() ? engine::OriginOf(PageUrl()) : origin;
    m.MainFrame = mainFrame;
    ASSERT_TRUE(View());
    View()->DeliverMessage(m);
    Frames(1);
  }
  // Compares the quit panel before and after one back press, so it works whether the panel starts
  // open or closed. If the press did get through, a second one puts the panel back, which leaves
  // the state as it was for the next case in a loop.
  bool QuitPanelTogglesOnBack() {
    bool before = Active(QUIT);
    PressBack();
    Frames(2);
    bool toggled = Active(QUIT) != before;
    if (toggled) {
      PressBack();
      Frames(2);
    }
    return toggled;
  }

  std::string phone = "13755550001";
  bool _started = false;
};

TEST_F(WebvoraTest, ThePageLoadsOverTheScreenAndTheBackKeyIsHeld) {
  OpenPage(PageUrl());
  ASSERT_TRUE(Loaded());
  auto* view = View();
  EXPECT_TRUE(view->Visible());
  EXPECT_EQ(view->Url(), PageUrl());
  EXPECT_EQ(view->Frame(),
            (engine::WebViewFrame{0, 0, engine::Screen::Width(), engine::Screen::Height()}));
  EXPECT_FALSE(view->HorizontalScrollBar());
  EXPECT_FALSE(view->VerticalScrollBar());
  auto* headless = dynamic_cast<engine::HeadlessWebView*>(view);
  ASSERT_TRUE(headless);
  EXPECT_NE(headless->PageText().find("key-000"), std::string::npos) << "the served test page";
  EXPECT_TRUE(LogHas("开始加载网址\n" + PageUrl()));
  EXPECT_TRUE(GameStatic::IsSetActiveRequest);
  EXPECT_FALSE(QuitPanelTogglesOnBack()) << "the back key reached the popup stack";
  EXPECT_TRUE(OnScene("Webvora"));
}

// `leave` takes the base fixture because the derived one is declared further down. The casts to
// WebvoraLeaveTest in the table hold because the test that runs them is built on that fixture.
struct LeaveCase {
  const char* name;
  std::function<void(WebvoraTest&)> leave;
  const char* scene;  // where the app ends
  bool loggedIn;
  bool cacheCleared;  // the view was hidden and its cache and stored data cleared
};

// Public doors to the protected Send and View: the table's lambdas reach the fixture through a
// reference from outside and could not call those directly.
class WebvoraLeaveTest : public WebvoraTest {
 public:
  void SendKey(const std::string& key) { Send(key); }
  void SwitchHome() { PageNavigation::SwitchTo("HomePage"); }
  void AskToClose() { View()->DeliverShouldClose(); }
};

TEST_F(WebvoraLeaveTest, EveryRoadOutRestoresTheBackKey) {
  const LeaveCase cases[] = {
      {"000", [](WebvoraTest& t) { static_cast<WebvoraLeaveTest&>(t).SendKey("000"); }, "HomePage",
       true, true},
      {"the page's own close",
       [](WebvoraTest& t) { static_cast<WebvoraLeaveTest&>(t).AskToClose(); }, "HomePage", true,
       true},
      {"a switch by another road (destroy)",
       [](WebvoraTest& t) { static_cast<WebvoraLeaveTest&>(t).SwitchHome(); }, "HomePage", true,
       false},
      {"401", [](WebvoraTest& t) { static_cast<WebvoraLeaveTest&>(t).SendKey("401"); },
       "LoginRegister", false, true},
  };
  // The order of the cases matters: "401" logs the user out and OpenPage does not log in a second
  // time, so a case placed after it would fail its `loggedIn` check.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPage(PageUrl());
    ASSERT_TRUE(Loaded());
    auto* view = View();
    c.leave(*this);
    // The old view is examined before the app runs on to the next scene, since it is gone by the
    // end of the case. For the plain scene switch the flag is false, so `view` is not touched
    // there.
    if (c.cacheCleared) {
      EXPECT_FALSE(view->Visible());
      EXPECT_EQ(view->CacheCleared(), 1);
      EXPECT_TRUE(view->StoredDataCleared());
    }
    ASSERT_TRUE(RunUntil([&] { return OnScene(c.scene); })) << "not on " << c.scene;
    EXPECT_EQ(GameStatic::IsLogin, c.loggedIn);
    // The saved automatic login must go together with the login state: it is kept on an ordinary
    // close and removed by "401".
    EXPECT_EQ(LocalPrefs::HasKey("MyUserAutomaticLogin"), c.loggedIn);
    EXPECT_FALSE(GameStatic::IsSetActiveRequest);
    EXPECT_TRUE(QuitPanelTogglesOnBack()) << "the back key is still held";
    EXPECT_TRUE(engine::WebView::Alive().empty()) << "the web view went with its scene";
  }
}

TEST_F(WebvoraTest, ALoadingErrorLogsAndLeaves) {
  OpenPage(PageUrl("/web/no-such-page.html"));
  // Drops tips from the login and start, so the comparison of the whole list below sees just what
  // the failed load raised.
  ClearTips();
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); })) << "a missing page did not leave";
  EXPECT_TRUE(LogHas("加载网址报错：404\nHTTP 404"));
  // The user is told why the page came and went.
  EXPECT_EQ(Tips(), std::vector<std::string>{WebViewPage::LOAD_FAILED_TIP});
  EXPECT_FALSE(GameStatic::IsSetActiveRequest);
  EXPECT_TRUE(QuitPanelTogglesOnBack());
}

TEST_F(WebvoraTest, MessagesFromElsewhereDoNothing) {
  OpenPage(PageUrl());
  ASSERT_TRUE(Loaded());
  // Four messages that each break one rule: a foreign host, a loopback address on port 1, the
  // right origin but from a subframe, and a key that merely contains "000". Obeying one would show
  // below as a logout, a quit request or a scene change.
  Send("401", "http://evil.invalid");
  Send("001", "http://127.0.0.1:1");
  Send("000", "", /*mainFrame=*/false);
  Send("1000");
  // Leaves time for an effect that comes some frames late, which a check right after sending would
  // miss.
  Frames(10);
  EXPECT_TRUE(OnScene("Webvora"));
  EXPECT_TRUE(GameStatic::IsLogin);
  EXPECT_FALSE(engine.QuitRequested());
  EXPECT_TRUE(View()->Visible());
  EXPECT_TRUE(GameStatic::IsSetActiveRequest);
}

TEST_F(WebvoraTest, TheScriptCommandSendsAsThePageWouldAndChecksItsWords) {
  OpenPage(PageUrl());
  ASSERT_TRUE(Loaded());
  std::ostringstream out;
  engine::ScriptRunner runner(Driver(), out);
  // No words at all, `key` without "=value", and `origin` with nothing after it: each must make
  // the script fail instead of sending a half-filled message.
  for (const char* bad : {"web-message", "web-message action key", "web-message action origin"})
    EXPECT_FALSE(runner.RunText(bad, "bad.lumi", ".")) << bad;
  // Both commands count as successful although the page ignores what they send: the runner reports
  // that the message was delivered, not that it had an effect.
  ASSERT_TRUE(
      runner.RunText("web-message action key=401 origin http://evil.invalid/x\n"
                     "web-message action key=401 subframe\n",
                     "foreign.lumi", "."));
  EXPECT_TRUE(GameStatic::IsLogin);
  EXPECT_TRUE(OnScene("Webvora"));
  ASSERT_TRUE(runner.RunText("web-message action key=000\n", "close.lumi", "."));
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }));
  EXPECT_FALSE(runner.RunText("web-message action key=000", "gone.lumi", "."))
      << "no web view is open";
}

TEST_F(WebvoraTest, ServiceKeyOpensTheLinkWithThePhoneAndQuitKeyEndsTheApp) {
  OpenPage(PageUrl());
  ASSERT_TRUE(Loaded());
  UrlOpener::ClearOpened();
  Send("002");
  // Must stop the test on failure, because back() on an empty list is undefined.
  ASSERT_EQ(UrlOpener::Opened().size(), 1u);
  EXPECT_EQ(UrlOpener::Opened().back(), WebBridge::ServiceLink(HttpsConfig::ServiceUrl, phone));
  EXPECT_NE(UrlOpener::Opened().back().find("customer_channel=jfx:" + phone), std::string::npos);
  EXPECT_TRUE(OnScene("Webvora"));
  // Sent last, since it asks the whole engine to quit, while "002" leaves the page open.
  Send("001");
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(WebvoraTest, ALandscapePageTurnsTheScreenLoadsAfterASecondAndTurnsItBackOnce) {
  OpenPage(PageUrl(), /*portrait=*/false);
  EXPECT_TRUE(engine::Screen::IsLandscape());
  // The screen has already turned while there is still no view, so the view's frame can be taken
  // from the turned screen's size, as the width check below confirms.
  EXPECT_FALSE(View()) << "loads only after the turn";
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(View()->Frame().Width, engine::Screen::Width());
  Send("000");
  EXPECT_FALSE(engine::Screen::IsLandscape());
  // Reset on leaving, so the landscape choice does not stick to the next page. The last check in
  // this test makes sure that the scene change after it does not turn the screen again.
  EXPECT_TRUE(GameStatic::IsPortrait);
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }));
  EXPECT_FALSE(engine::Screen::IsLandscape());
}

TEST_F(WebvoraTest, AnEmptyAddressShowsNothingAndTheBackControlLeaves) {
  OpenPage("");
  // Longer than the second a landscape page waits, so a view that was merely delayed would have
  // shown up by now.
  Seconds(1.5);
  EXPECT_FALSE(View());
  Press("Canvas/Back");
  ASSERT_TRUE(RunUntil([&] { return OnScene("HomePage"); }));
  EXPECT_FALSE(GameStatic::IsSetActiveRequest);
}

}  // namespace
