// Reachability: whether the device has a network for an address. The system answer comes from the
// interfaces (getifaddrs): any interface that is up and running, not loopback, with an IPv4 or
// IPv6 address counts as a local network; loopback addresses are reachable while the loopback
// interface is up. A desktop has no carrier data network, so that answer never comes from the
// system. Tests replace the answer with SetProvider.
#pragma once
#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

class Reachability {
 public:
  // The answer for a request to `url` ("" asks about the network in general).
  static NetworkReachability Check(const std::string& url = "");
  static bool IsReachable(const std::string& url = "") {
    return Check(url) != NetworkReachability::NotReachable;
  }

  // Replaces the answer (nullptr: back to the system's). The provider gets the url as Check does.
  using Provider = std::function<NetworkReachability(const std::string& url)>;
  static void SetProvider(Provider provider);

  // The system's answer, from the interfaces.
  static NetworkReachability FromInterfaces(const std::string& url);
};

}  // namespace engine
