/*
 * Decides whether a video source may be opened and builds the decoder's options for it. Resolve
 * splits off the scheme, has HostOf cut the host out of the address, and lets IsLoopbackHost
 * decide whether plain http is acceptable. The checks run before any option is filled from an
 * address, so a refused source yields only an error text.
 */
#include "engine/media/VideoSource.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Settings.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The host of "scheme://[user@]host[:port]/..." ("" when there is none).
std::string HostOf(const std::string& url, size_t afterScheme) {
  size_t end = url.find_first_of("/?#", afterScheme);
  std::string authority =
      url.substr(afterScheme, end == std::string::npos ? std::string::npos : end - afterScheme);
  // The last '@' ends the user part, so "localhost@other:80" gives "other" and not "localhost".
  if (size_t at = authority.rfind('@'); at != std::string::npos)
    authority = authority.substr(at + 1);
  // An IPv6 host contains colons, so it is cut at the bracket: "[::1]:80" gives "::1". Without a
  // closing bracket the host counts as missing.
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    return close == std::string::npos ? "" : authority.substr(1, close - 1);
  }
  return Lower(authority.substr(0, authority.find(':')));
}

}  // namespace

bool VideoSource::IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8, written as four decimal parts.
  if (host.rfind("127.", 0) != 0) return false;
  int parts = 0;
  size_t i = 0;
  // The bound includes size() so that a trailing dot produces an empty last part and is refused.
  while (i <= host.size()) {
    size_t dot = host.find('.', i);
    if (dot == std::string::npos) dot = host.size();
    std::string part = host.substr(i, dot - i);
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
        std::stoi(part) > 255)
      return false;
    ++parts;
    i = dot + 1;
  }
  return parts == 4;
}

Result<VideoOpenOptions> VideoSource::Resolve(const std::string& source) {
  using R = Result<VideoOpenOptions>;
  if (source.empty()) return R::Fail("no video source");
  if (source.find('\0') != std::string::npos || source.find_first_of("\r\n") != std::string::npos)
    return R::Fail("the video source contains control characters");
  VideoOpenOptions o;
  // Anything without "://" is taken as a file path, so "data:x" becomes "file:data:x".
  const size_t sep = source.find("://");
  if (sep == std::string::npos) {
    o.Url = "file:" + source;
    return o;
  }
  const std::string scheme = Lower(source.substr(0, sep));
  if (scheme != "https" && scheme != "http")
    return R::Fail("unsupported video address scheme \"" + scheme +
                   "\" (a file path, https or http on loopback)");
  const std::string host = HostOf(source, sep + 3);
  if (host.empty()) return R::Fail("the video address has no host");
  if (scheme == "https") {
    o.Network = true;
    o.CaFile = Settings::Instance().Get("ca_file");
  } else {
    if (!IsLoopbackHost(host))
      return R::Fail("plain http is accepted for loopback hosts only; use https");
    o.Network = true;
  }
  o.Url = source;
  return o;
}

}  // namespace engine
