/*
 * Splits addresses with libcurl's parser and decides from the parts. Parse feeds both
 * CheckNetworkUrl and SameOrigin, so they compare lower-case schemes and hosts and ports with
 * defaults filled in. File addresses take a separate path through IsFileUrl and FilePath, which
 * work on the text itself.
 */
#include "engine/net/UrlPolicy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// A missing part and a failed read both give ""; the string libcurl allocated is freed after
// copying.
std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
  char* out = nullptr;
  if (curl_url_get(u, part, &out, flags) != CURLUE_OK || !out) return "";
  std::string s(out);
  curl_free(out);
  return s;
}

}  // namespace

Result<UrlParts> UrlPolicy::Parse(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u) return Result<UrlParts>::Fail("out of memory");
  if (url.find_first_of(" \t\r\n") != std::string::npos)
    return Result<UrlParts>::Fail("address contains blanks");
  // The flag lets schemes libcurl cannot fetch through the parser, so that CheckNetworkUrl can
  // refuse them by name.
  CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK)
    return Result<UrlParts>::Fail(std::string("bad address: ") + curl_url_strerror(rc));
  UrlParts p;
  p.Scheme = Lower(Part(u.get(), CURLUPART_SCHEME));
  p.Host = Lower(Part(u.get(), CURLUPART_HOST));
  std::string port = Part(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  p.Port = port.empty() ? 0 : std::atoi(port.c_str());
  p.Path = Part(u.get(), CURLUPART_PATH);
  return p;
}

bool UrlPolicy::IsLoopbackHost(const std::string& rawHost) {
  std::string host = Lower(rawHost);
  // ".localhost" is 10 characters long, so the size test demands a name before the dot.
  if (host == "localhost" || (host.size() > 10 && host.ends_with(".localhost"))) return true;
  // IPv6 hosts arrive in brackets, which inet_pton does not accept.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

Result<void> UrlPolicy::CheckNetworkUrl(const std::string& url) {
  auto parts = Parse(url);
  if (!parts) return Result<void>::Fail(parts.ErrorText());
  const UrlParts& p = parts.Value();
  if (p.Host.empty()) return Result<void>::Fail("address has no host");
  if (p.Scheme == "https") return {};
  if (p.Scheme == "http") {
    if (IsLoopbackHost(p.Host)) return {};
    return Result<void>::Fail("plain http is allowed for loopback hosts only");
  }
  return Result<void>::Fail("scheme not allowed: " + p.Scheme);
}

bool UrlPolicy::IsFileUrl(const std::string& url) {
  return url.size() >= 7 && Lower(url.substr(0, 7)) == "file://";
}

Result<std::string> UrlPolicy::FilePath(const std::string& url) {
  if (!IsFileUrl(url)) return Result<std::string>::Fail("not a file address");
  std::string path = url.substr(7);
  // Drops the 9 letters of the host and keeps the slash: "localhost/tmp/a" becomes "/tmp/a".
  if (path.rfind("localhost/", 0) == 0) path = path.substr(9);
  if (path.empty() || path.front() != '/')
    return Result<std::string>::Fail("file address is not absolute");
  if (path.find('\0') != std::string::npos) return Result<std::string>::Fail("bad file address");
  return path;
}

bool UrlPolicy::SameOrigin(const std::string& a, const std::string& b) {
  auto pa = Parse(a), pb = Parse(b);
  // An address that cannot be parsed counts as another origin, so credentials are withheld.
  if (!pa || !pb) return false;
  return pa.Value().Scheme == pb.Value().Scheme && pa.Value().Host == pb.Value().Host &&
         pa.Value().Port == pb.Value().Port;
}

}  // namespace engine
