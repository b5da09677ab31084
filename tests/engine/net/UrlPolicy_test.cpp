/*
 * Checks the rules for addresses: which URLs the network code may open, which file URLs give a
 * path, and when two URLs share an origin. The policy tests are pure calls without shared state.
 * The reachability test replaces a static provider, so it has to put the default back before it
 * ends.
 */
#include "engine/net/UrlPolicy.h"

#include <gtest/gtest.h>

#include "engine/net/Reachability.h"

namespace engine {
namespace {

TEST(UrlPolicyTest, HttpsAlwaysPlainHttpOnlyForLoopback) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://api.example.com/app/login", true},
      {"https://127.0.0.1:8443/x", true},
      {"http://127.0.0.1:8080/app", true},
      {"http://127.9.9.9/x", true},
      {"http://localhost:1234/x", true},
      {"http://[::1]:99/x", true},
      {"http://api.example.com/app", false},
      {"http://10.0.0.1/app", false},
      {"http://128.0.0.1/x", false},
      {"http://localhost.example.com/x", false},
      {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://exa mple.com/", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlPolicy::CheckNetworkUrl(c.url).Ok(), c.allowed) << c.url;
}

TEST(UrlPolicyTest, FileAddressesGiveAbsolutePathsOnly) {
  EXPECT_EQ(UrlPolicy::FilePath("file:///data/a.gif").Value(), "/data/a.gif");
  EXPECT_EQ(UrlPolicy::FilePath("file://localhost/data/a.gif").Value(), "/data/a.gif");
  // After the two slashes comes the host, so "relative" is read as a foreign host and not as a
  // folder.
  EXPECT_FALSE(UrlPolicy::FilePath("file://relative/a.gif"));
  EXPECT_FALSE(UrlPolicy::FilePath("https://x/a.gif"));
}

TEST(UrlPolicyTest, OriginsCompareSchemeHostAndPort) {
  // Equal because host names ignore case and 443 is the default port of https.
  EXPECT_TRUE(UrlPolicy::SameOrigin("https://a.com/x", "https://A.com:443/y"));
  EXPECT_FALSE(UrlPolicy::SameOrigin("https://a.com/x", "http://a.com/x"));
  EXPECT_FALSE(UrlPolicy::SameOrigin("https://a.com/x", "https://b.a.com/x"));
  EXPECT_FALSE(UrlPolicy::SameOrigin("http://127.0.0.1:1/x", "http://127.0.0.1:2/x"));
}

TEST(ReachabilityTest, LoopbackAddressesNeedOnlyTheLoopbackInterface) {
  // This machine has a loopback interface whatever else it has.
  EXPECT_TRUE(Reachability::IsReachable("http://127.0.0.1:1/x"));
  // A provider's answer replaces the built-in one even for loopback. It is static, so the null
  // below must restore the default for later tests.
  Reachability::SetProvider([](const std::string&) { return NetworkReachability::NotReachable; });
  EXPECT_FALSE(Reachability::IsReachable("http://127.0.0.1:1/x"));
  Reachability::SetProvider(nullptr);
  EXPECT_TRUE(Reachability::IsReachable("http://127.0.0.1:1/x"));
}

}  // namespace
}  // namespace engine
