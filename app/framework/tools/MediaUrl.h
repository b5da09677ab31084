// MediaUrl: media addresses that come in replies, made safe to hand to a loader: only http and
// https addresses with a host are taken; bytes outside printable ASCII (Chinese file names) and
// blanks are percent-encoded per path segment, escapes already present are kept.
#pragma once
#include <string>

struct MediaUrl {
  // The address to load, or "" when it is not a usable http(s) address.
  static std::string FromReply(const std::string& url);
};
