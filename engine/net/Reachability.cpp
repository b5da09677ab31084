/*
 * Answers from an installed provider if there is one, otherwise from a scan of the interfaces. The
 * scan gathers two facts, a usable network and a live loopback, and the kind of target decides
 * which one counts. No packet is sent, so a positive answer does not prove that the host replies.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "engine/net/UrlPolicy.h"

namespace engine {
namespace {
// Empty until SetProvider fills it; an empty function makes Check use the interfaces.
Reachability::Provider& CurrentProvider() {
  static Reachability::Provider provider;
  return provider;
}
}  // namespace

NetworkReachability Reachability::Check(const std::string& url) {
  auto& p = CurrentProvider();
  return p ? p(url) : FromInterfaces(url);
}

void Reachability::SetProvider(Provider provider) {
  CurrentProvider() = std::move(provider);
}

NetworkReachability Reachability::FromInterfaces(const std::string& url) {
  bool loopbackTarget = false;
  if (!url.empty()) {
    // A file needs no network, so the interfaces are not consulted.
    if (UrlPolicy::IsFileUrl(url)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    auto parts = UrlPolicy::Parse(url);
    loopbackTarget = parts && UrlPolicy::IsLoopbackHost(parts.Value().Host);
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool network = false, loopback = false;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // Interfaces without an address have a null ifa_addr.
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP)) continue;
    int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    if (i->ifa_flags & IFF_LOOPBACK) {
      loopback = true;
    } else if (i->ifa_flags & IFF_RUNNING) {
      network = true;
    }
  }
  freeifaddrs(list);
  if (loopbackTarget ? loopback : network) return NetworkReachability::ReachableViaLocalAreaNetwork;
  return NetworkReachability::NotReachable;
}

}  // namespace engine
