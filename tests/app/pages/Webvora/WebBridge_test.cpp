// The bridge's decisions without a scene: which messages act (path "action", the key compared
// whole, only from the main frame of the page's own origin), how bridge links are read, and how
// the customer-service link takes the phone.
#include <gtest/gtest.h>

#include "app/pages/Webvora/WebBridge.h"
#include "engine/web/WebView.h"

namespace {

// Each test runs a table or a few literals through one static function, with no page open and no
// state carried from row to row. Together they follow a message on its way: FromBridgeUrl splits a
// link into path and arguments, and Decide weighs the message, its origin and its frame against
// the page's address and answers with an action or None. OriginOf reduces an address to scheme,
// host and port, and ServiceLink builds the address for customer service.
constexpr const char* kPage = "http://127.0.0.1:8123/web/bridge-test.html";

struct DecideCase {
  const char* name;
  // Compared whole and with its case, so neither "actions" nor "Action" is taken for "action".
  std::string path;
  // Only the argument named "key" counts, and only as a whole: "1000" contains "000" and "000401"
  // holds two codes, so a search inside the text would act on both.
  std::map<std::string, std::string> args;
  // Scheme, host and port must all match the page: port 8124 instead of 8123, or https instead of
  // http, is enough for None. An empty origin and "null", which browsers give for an opaque
  // origin, match no page here.
  std::string origin;
  // False refuses the message even when its origin is the page's own.
  bool mainFrame;
  // Without a page address there is nothing to compare the origin with, so an absent or empty one
  // gives None.
  AbsentString pageUrl;
  BridgeAction want;
};

TEST(WebBridge, DecidesByPathWholeKeyFrameAndOrigin) {
  // The origin of kPage, without its path. The last row uses another page, whose written-out port
  // 443 is the default for https and so equals an origin without a port.
  const std::string same = "http://127.0.0.1:8123";
  const DecideCase cases[] = {
      {"close", "action", {{"key", "000"}}, same, true, kPage, BridgeAction::ClosePage},
      {"quit", "action", {{"key", "001"}}, same, true, kPage, BridgeAction::QuitApp},
      {"service", "action", {{"key", "002"}}, same, true, kPage, BridgeAction::OpenService},
      {"logout", "action", {{"key", "401"}}, same, true, kPage, BridgeAction::Logout},
      {"key longer than a code",
       "action",
       {{"key", "1000"}},
       same,
       true,
       kPage,
       BridgeAction::None},
      {"two codes in one key",
       "action",
       {{"key", "000401"}},
       same,
       true,
       kPage,
       BridgeAction::None},
      {"unknown key", "action", {{"key", "999"}}, same, true, kPage, BridgeAction::None},
      {"no key", "action", {{"code", "000"}}, same, true, kPage, BridgeAction::None},
      {"other path", "actions", {{"key", "000"}}, same, true, kPage, BridgeAction::None},
      {"path case", "Action", {{"key", "000"}}, same, true, kPage, BridgeAction::None},
      {"from a frame inside the page",
       "action",
       {{"key", "401"}},
       same,
       false,
       kPage,
       BridgeAction::None},
      {"foreign host",
       "action",
       {{"key", "401"}},
       "http://evil.invalid",
       true,
       kPage,
       BridgeAction::None},
      {"other port",
       "action",
       {{"key", "001"}},
       "http://127.0.0.1:8124",
       true,
       kPage,
       BridgeAction::None},
      {"other scheme",
       "action",
       {{"key", "000"}},
       "https://127.0.0.1:8123",
       true,
       kPage,
       BridgeAction::None},
      {"opaque origin", "action", {{"key", "000"}}, "null", true, kPage, BridgeAction::None},
      {"no origin", "action", {{"key", "000"}}, "", true, kPage, BridgeAction::None},
      {"no page address", "action", {{"key", "000"}}, same, true, std::nullopt, BridgeAction::None},
      {"empty page address", "action", {{"key", "000"}}, same, true, "", BridgeAction::None},
      {"default port written out",
       "action",
       {{"key", "000"}},
       "https://lumi.invalid",
       true,
       "https://lumi.invalid:443/page",
       BridgeAction::ClosePage},
  };
  for (const auto& c : cases) {
    engine::WebMessage m;
    m.Path = c.path;
    m.Args = c.args;
    m.Origin = c.origin;
    m.MainFrame = c.mainFrame;
    EXPECT_EQ(WebBridge::Decide(m, c.pageUrl), c.want) << c.name;
  }
}

TEST(WebBridge, ReadsBridgeLinks) {
  struct Case {
    std::string url;
    // False for another scheme and for "lumi:" without the two slashes.
    bool ok;
    std::string path;
    // Values are decoded, with a plus read as a space, and the first of two equal names wins:
    // "key=a+b&key=second" gives "a b". A name without "=" gets an empty value, and text from "#"
    // on is cut off.
    std::map<std::string, std::string> args;
  } cases[] = {
      {"lumi://action?key=000", true, "action", {{"key", "000"}}},
      {"LUMI://action/?key=401&x=1", true, "action", {{"key", "401"}, {"x", "1"}}},
      {"lumi://action?key=%30%30%32", true, "action", {{"key", "002"}}},
      {"lumi://action?key=a+b&key=second", true, "action", {{"key", "a b"}}},
      {"lumi://action?flag&key=000#top", true, "action", {{"flag", ""}, {"key", "000"}}},
      {"lumi://action", true, "action", {}},
      {"http://action?key=000", false, "", {}},
      {"lumi:action?key=000", false, "", {}},
      {"", false, "", {}},
  };
  for (const auto& c : cases) {
    engine::WebMessage m;
    ASSERT_EQ(engine::WebMessage::FromBridgeUrl(c.url, m), c.ok) << c.url;
    // For a refused link only the result is checked, not what the message holds afterwards.
    if (!c.ok) continue;
    EXPECT_EQ(m.Path, c.path) << c.url;
    EXPECT_EQ(m.Args, c.args) << c.url;
  }
}

TEST(WebBridge, OriginsOfAddresses) {
  EXPECT_EQ(engine::OriginOf("http://127.0.0.1:8123/a/b?c=1"), "http://127.0.0.1:8123");
  // The default port is dropped, so both ways of writing the same address give one origin.
  EXPECT_EQ(engine::OriginOf("https://lumi.invalid:443/x"), "https://lumi.invalid");
  EXPECT_EQ(engine::OriginOf("http://lumi.invalid/x"), "http://lumi.invalid");
  // Text that cannot be read as an address gives an empty string.
  EXPECT_EQ(engine::OriginOf("not an address"), "");
}

TEST(WebBridge, ServiceLinkJoinsThePhoneToTheLinksQuery) {
  struct Case {
    std::string link;
    // An absent or empty phone leaves the link as it was. Otherwise the phone is percent-encoded,
    // so the "&x=1" in one row stays part of the value and does not become a parameter of its own.
    AbsentString phone;
    // The joining sign depends on the link: "?" without a query, "&" after one, and none after a
    // bare "?". The parameter goes in before "#help", because a fragment is not sent to the
    // server.
    std::string want;
  } cases[] = {
      {"https://s.invalid/contact", "13800000000",
       "https://s.invalid/contact?customer_channel=jfx:13800000000"},
      {"https://s.invalid/contact?from=app", "13800000000",
       "https://s.invalid/contact?from=app&customer_channel=jfx:13800000000"},
      {"https://s.invalid/contact?", "138", "https://s.invalid/contact?customer_channel=jfx:138"},
      {"https://s.invalid/c#help", "138", "https://s.invalid/c?customer_channel=jfx:138#help"},
      {"https://s.invalid/contact", "+86 138&x=1",
       "https://s.invalid/contact?customer_channel=jfx:%2B86%20138%26x%3D1"},
      {"https://s.invalid/contact", "", "https://s.invalid/contact"},
      {"https://s.invalid/contact", std::nullopt, "https://s.invalid/contact"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WebBridge::ServiceLink(c.link, c.phone), c.want) << c.link << " " << Str(c.phone);
}

}  // namespace
