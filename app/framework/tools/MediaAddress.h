// MediaAddress: where a page's medium lies on the content server, by the addressing convention:
// content base + a fixed folder + a name from data or a reply + a fixed extension. The name is
// percent-encoded as one path segment, so Chinese names, blanks and a '/' inside a name never
// change which folder is asked for.
#pragma once
#include <string>

struct MediaAddress {
  // HttpsConfig::ResourceUrl + folder + escaped name + extension; `folder` starts and ends
  // with '/'.
  static std::string Of(const std::string& folder, const std::string& name,
                        const std::string& extension);
};
